#pragma once
// Writes the art into a staging folder and moves it into the Resources tree only when
// every picture has been made, so a failed run never leaves a tree that looks complete.
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

class OutputTree {
public:
    OutputTree(std::filesystem::path root, std::filesystem::path staging);

    /// Empties the staging folder.
    bool begin(std::string& error);
    /// The staging path of `relative` (its folders are created); records it for the commit.
    std::string stage(const std::string& relative);
    bool writeText(const std::string& relative, const std::string& text, std::string& error);
    bool copyFile(const std::filesystem::path& from, const std::string& relative, std::string& error);
    /// Moves every staged file into the tree, each by one rename, then removes the staging folder.
    bool commit(std::string& error);

    const std::vector<std::string>& files() const { return files_; }

private:
    std::filesystem::path root_;
    std::filesystem::path staging_;
    std::vector<std::string> files_;
};

}  // namespace artgen
