// artgen: makes the game's pictures, atlases, armature exports and font copies.
//   artgen --names assets/art/names.txt --fonts DIR --out RESOURCES --staging DIR --stamp FILE
//   artgen --names assets/art/names.txt --contact-sheet OUT.png
//   artgen --names assets/art/names.txt --icons DIR
#include "ContactSheet.h"
#include "Generator.h"
#include "Icons.h"

#include "assets/art/draw/Families.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "artgen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
  const int rc = run(argc, argv);
  cairo_debug_reset_static_data();  // frees cairo's font caches so leak checkers see a clean exit
  return rc;
}

int run(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  if (!args.count("--names") || (!args.count("--out") && !args.count("--contact-sheet") && !args.count("--icons")))
    return fail("usage: artgen --names FILE (--out DIR --fonts DIR --staging DIR --stamp FILE | --contact-sheet PNG)");

  std::error_code ec;
  if (args.count("--stamp")) fs::remove(args["--stamp"], ec);

  const artgen::NameList names = artgen::loadNameList(args["--names"]);
  if (!names.error.empty()) return fail(names.error);

  artgen::Catalog catalog;
  art::addAll(catalog);
  if (const std::string problems = artgen::checkCatalog(catalog, names); !problems.empty())
    return fail("the art sources disagree with the name list:\n" + problems);

  if (args.count("--icons")) {
    std::string error;
    if (!artgen::writeIcons(catalog, args["--icons"], error)) return fail(error);
    return 0;
  }

  if (args.count("--contact-sheet")) {
    const std::string target = args["--contact-sheet"];
    const std::string temp = target + ".tmp";
    std::string error;
    if (!artgen::writeContactSheet(catalog, temp, error)) return fail(error);
    fs::rename(temp, target, ec);
    if (ec) return fail(target + ": " + ec.message());
    std::printf("artgen: contact sheet %s (%zu pictures)\n", target.c_str(), catalog.pictures().size());
    return 0;
  }

  if (!args.count("--fonts") || !args.count("--staging") || !args.count("--stamp"))
    return fail("--out needs --fonts, --staging and --stamp");
  artgen::OutputTree out(args["--out"], args["--staging"]);
  std::string error;
  if (!out.begin(error)) return fail(error);
  if (!artgen::renderCatalog(catalog, names, out, error)) return fail(error);
  for (const auto& e : names.entries)
    if (e.kind == artgen::NameEntry::Kind::File && e.name.size() > 4 && e.name.substr(e.name.size() - 4) == ".ttf") {
      const fs::path font = fs::path(args["--fonts"]) / fs::path(e.name).filename();
      if (!out.copyFile(font, e.name, error)) return fail(error + " (is fonts-liberation installed?)");
    }
  if (!out.commit(error)) return fail(error);

  std::ofstream stamp(args["--stamp"]);
  stamp << out.files().size() << " files\n";
  if (!stamp.flush()) return fail(args["--stamp"] + ": cannot write the stamp");
  std::printf("artgen: wrote %zu files into %s\n", out.files().size(), args["--out"].c_str());
  return 0;
}
