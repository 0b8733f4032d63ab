/*
 * Composes a shell command that enters a scratch folder, runs a binary with its output redirected
 * to files there, then reads those files back beside the exit status. Files a run leaves must be
 * read while its ScratchDir lives, since the destructor deletes the folder. A second run in the
 * same folder overwrites stdout.txt and stderr.txt.
 */
#include "BinaryRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace skytest {
namespace {

// A quote inside the text closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once, the counter the folders within one.
    dir_ = std::filesystem::temp_directory_path() /
           ("sky_host_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
}

// A missing file reads as an empty string.
std::string ScratchDir::read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

BinaryRun runSkyrend(const ScratchDir& dir, const std::vector<std::string>& args, const std::string& prefix) {
    return runBinary(dir, SKYREND_BINARY, args, prefix);
}

// The prefix goes in unquoted, so the shell splits it into words and honours leading variable
// assignments.
BinaryRun runBinary(const ScratchDir& dir, const std::string& binary, const std::vector<std::string>& args,
                    const std::string& prefix) {
    // The desktop window remembers its place under XDG_CONFIG_HOME: never the user's own.
    std::string cmd = "cd " + quote(dir.path("")) +
                      " && export XDG_CONFIG_HOME=" + quote(dir.path("config")) + " && " + prefix + " " +
                      quote(binary);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " >" + quote(dir.path("stdout.txt")) + " 2>" + quote(dir.path("stderr.txt")) + " </dev/null";
    int raw = std::system(cmd.c_str());
    BinaryRun run;
    // Death by signal follows the shell's convention: SIGTERM, 15, gives 143.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = dir.read("stdout.txt");
    run.err = dir.read("stderr.txt");
    return run;
}

sky::Image loadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sky::Image img;
    img.decode(bytes);
    return img;
}

}  // namespace skytest
