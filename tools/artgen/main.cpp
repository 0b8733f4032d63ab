// artgen: makes the game's pictures, atlases, armature exports and font copies.
//   artgen --names assets/art/names.txt --fonts DIR[:DIR] --out RESOURCES --staging DIR --stamp FILE
//   artgen --names assets/art/names.txt --fonts DIR[:DIR] --contact-sheet OUT.png
//   artgen --names assets/art/names.txt --fonts DIR[:DIR] --icons DIR
#include "ContactSheet.h"
#include "Generator.h"
#include "Icons.h"

#include "assets/art/draw/Families.h"
#include "assets/art/draw/Style.h"

#include <cairo.h>

#include <algorithm>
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

bool isFont(const std::string& name) {
    // The length test refuses a bare extension such as ".ttf".
    return name.size() > 4 && (name.ends_with(".ttf") || name.ends_with(".otf"));
}

// The first folder of a ':'-separated list that holds the file.
fs::path findFont(const std::string& dirs, const std::string& file) {
    std::size_t start = 0;
    while (start <= dirs.size()) {
        // The last folder has no ':' after it, so its end falls back to the end of the string. The
        // next start is then past the end and stops the loop.
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / file;
        std::error_code ec;
        // Empty pieces, as in "a::b", are skipped; otherwise they would search the current folder.
        if (end > start && fs::exists(candidate, ec)) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
    // The work sits in run so that its catalog and other locals are gone by the time it returns.
    // Cairo's static data may be reset only when no cairo objects are in use, which is also why
    // the display font is released first.
    const int rc = run(argc, argv);
    art::releaseDisplayFont();
    cairo_debug_reset_static_data();  // frees cairo's font caches so leak checkers see a clean exit
    return rc;
}

int run(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are read as key and value pairs; the last of a repeated key wins, and a key
    // without a value at the end is dropped.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (!args.count("--names") ||
        (!args.count("--out") && !args.count("--contact-sheet") && !args.count("--icons")))
        return fail(
            "usage: artgen --names FILE --fonts DIR[:DIR] (--out DIR --staging DIR --stamp FILE | "
            "--contact-sheet PNG | --icons DIR)");

    std::error_code ec;
    // The old stamp goes first and the new one is written last, so a run that fails in between
    // leaves no stamp behind.
    if (args.count("--stamp")) fs::remove(args["--stamp"], ec);

    const artgen::NameList names = artgen::loadNameList(args["--names"]);
    if (!names.error.empty()) return fail(names.error);

    // The display face is loaded from its file so that the pictures never fall back to another font.
    if (args.count("--fonts")) {
        const fs::path display = findFont(args["--fonts"], "BebasNeue-Bold.otf");
        if (display.empty() || !art::loadDisplayFont(display.string()))
            return fail("cannot load BebasNeue-Bold.otf from --fonts (is fonts-bebas-neue installed?)");
    } else {
        return fail("--fonts DIR[:DIR...] is needed: the pictures are drawn with its fonts");
    }

    artgen::Catalog catalog;
    art::addAll(catalog);
    // Checked before any drawing, so a mismatch stops all three modes before they write pictures.
    if (const std::string problems = artgen::checkCatalog(catalog, names); !problems.empty())
        return fail("the art sources disagree with the name list:\n" + problems);

    // The modes exclude each other: icons win over a contact sheet, and both win over --out.
    if (args.count("--icons")) {
        std::string error;
        if (!artgen::writeIcons(catalog, args["--icons"], error)) return fail(error);
        return 0;
    }

    if (args.count("--contact-sheet")) {
        const std::string target = args["--contact-sheet"];
        // Written beside the target and renamed, so a failed drawing leaves the previous sheet
        // untouched.
        const std::string temp = target + ".tmp";
        std::string error;
        if (!artgen::writeContactSheet(catalog, temp, error)) return fail(error);
        fs::rename(temp, target, ec);
        if (ec) return fail(target + ": " + ec.message());
        std::printf("artgen: contact sheet %s (%zu pictures)\n", target.c_str(), catalog.pictures().size());
        return 0;
    }

    if (!args.count("--staging") || !args.count("--stamp")) return fail("--out needs --staging and --stamp");
    artgen::OutputTree out(args["--out"], args["--staging"]);
    std::string error;
    if (!out.begin(error)) return fail(error);
    if (!artgen::renderCatalog(catalog, names, out, error)) return fail(error);
    // Fonts are listed in the name list but copied rather than drawn. They are searched for by
    // bare file name and staged under the full listed path.
    for (const auto& e : names.entries)
        if (e.kind == artgen::NameEntry::Kind::File && isFont(e.name)) {
            const fs::path font = findFont(args["--fonts"], fs::path(e.name).filename().string());
            if (font.empty())
                return fail(e.name +
                            ": not found in --fonts (are fonts-liberation and fonts-bebas-neue installed?)");
            if (!out.copyFile(font, e.name, error)) return fail(error);
        }
    // Reached only when every picture and font has been staged.
    if (!out.commit(error)) return fail(error);

    std::ofstream stamp(args["--stamp"]);
    // The list of files survives the commit, so the count is still right here.
    stamp << out.files().size() << " files\n";
    if (!stamp.flush()) return fail(args["--stamp"] + ": cannot write the stamp");
    std::printf("artgen: wrote %zu files into %s\n", out.files().size(), args["--out"].c_str());
    return 0;
}
