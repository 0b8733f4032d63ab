#pragma once
// What the harnesses share: a scratch folder of the process's own, silent logs, and the tree's
// own files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sky::fuzz {

/// A folder of this process's own, made on the first call and removed at exit.
const std::filesystem::path& scratchDir();
/// Removes everything inside `dir`.
void emptyDir(const std::filesystem::path& dir);
void writeFile(const std::filesystem::path& path, const uint8_t* data, size_t size);
void writeFile(const std::filesystem::path& path, const std::string& text);
/// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);
/// A file of the source tree, by its path from the top.
std::string sourceFile(const std::string& relative);
/// Drops every log line: a harness runs millions of inputs, and the lines are not what it checks.
void quietLogs();
/// Reports a broken invariant and stops, so libFuzzer keeps the input.
[[noreturn]] void fail(const char* what);

}  // namespace sky::fuzz

#define SKY_FUZZ_CHECK(cond)                                        \
    do {                                                            \
        if (!(cond)) ::sky::fuzz::fail("invariant broken: " #cond); \
    } while (0)
