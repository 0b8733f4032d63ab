/*
 * Gives fuzz harnesses whole-file reads and writes, a per-process folder to keep them in, a silent
 * log sink and an abort for failed checks.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"

namespace sky::fuzz {

const std::filesystem::path& scratchDir() {
    // The initialiser runs once, on the first call. The process id in the name keeps parallel runs
    // apart: process 4321 gets skyrend-fuzz-4321.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("skyrend-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return d;
    }();
    return dir;
}

void emptyDir(const std::filesystem::path& dir) {
    std::error_code ec;
    // If dir cannot be opened, the iterator equals the end and the loop does nothing. The folder
    // itself stays.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of the statement, so the data is flushed before a
    // caller reopens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    writeFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sourceFile(const std::string& relative) {
    return readFile(std::filesystem::path(SKYREND_SOURCE_DIR) / relative);
}

void quietLogs() {
    setLogSink([](LogPriority, const std::string&, const std::string&) {});
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace sky::fuzz
