// tablecheck OUTDIR TABLE...: checks every table, then copies them all into
// OUTDIR. Nothing is written unless every table passes, and each copy lands
// through a rename, so the Resources tree never holds a half-written table.
#include "TableCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Only a failed open returns false. An empty file gives an empty text and true, and is left for
// checkTable to judge. Binary mode keeps line endings as they are, so the copy matches its source
// byte for byte.
bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool writeAtomically(const fs::path& target, const std::string& text) {
    // The temporary file sits beside its target, Plane.json.part next to Plane.json, so the rename
    // stays within one directory.
    fs::path temp = target;
    temp += ".part";
    {
        // The inner scope closes the stream before the rename. The explicit flush brings out a
        // write error while the old target is still untouched.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tablecheck OUTDIR TABLE...\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    // Holds the very bytes that were checked. The copies are written from here, so a source edited
    // in the meantime cannot slip in unchecked.
    std::vector<std::pair<fs::path, std::string>> tables;
    // Gathers failures over all tables, so one run reports every problem before the exit code 1.
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const fs::path source = argv[i];
        std::string text;
        if (!readFile(source, text)) {
            std::cerr << source.string() << ": cannot be read\n";
            ok = false;
            continue;
        }
        for (const std::string& problem : tablecheck::checkTable(source.filename().string(), text)) {
            std::cerr << source.string() << ": " << problem << "\n";
            ok = false;
        }
        for (const std::string& warning : tablecheck::saturationWarnings(source.filename().string(), text))
            std::cerr << source.string() << ": warning: " << warning << "\n";
        tables.emplace_back(source, std::move(text));
    }
    if (!ok) return 1;

    std::error_code ec;
    // The error code is not looked at here: if the directory is missing, opening the first
    // temporary file fails and is reported below.
    fs::create_directories(outDir, ec);
    for (const auto& [source, text] : tables) {
        if (!writeAtomically(outDir / source.filename(), text)) {
            std::cerr << source.string() << ": cannot write " << (outDir / source.filename()).string()
                      << "\n";
            return 1;
        }
    }
    return 0;
}
