#pragma once
// Runs the skyrend binary in a scratch folder and collects what it left behind.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace skytest {

struct BinaryRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

/// Runs `prefix skyrend args...` (prefix: e.g. xvfb-run) with the output captured.
BinaryRun runSkyrend(const ScratchDir& dir, const std::vector<std::string>& args,
                     const std::string& prefix = {});
/// The same for another copy of the binary.
BinaryRun runBinary(const ScratchDir& dir, const std::string& binary, const std::vector<std::string>& args,
                    const std::string& prefix = {});

/// Decodes a PNG written by the binary; empty image when missing or broken.
sky::Image loadPng(const std::string& path);

}  // namespace skytest
