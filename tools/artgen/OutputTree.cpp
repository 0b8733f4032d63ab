/*
 * Collects output files under a staging folder and moves them into place at the end. begin must
 * come first because it empties that folder, stage or its two wrappers then record each path, and
 * commit renames them in the recorded order.
 */
#include "OutputTree.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace artgen {

OutputTree::OutputTree(fs::path root, fs::path staging)
    : root_(std::move(root)), staging_(std::move(staging)) {}

bool OutputTree::begin(std::string& error) {
    std::error_code ec;
    fs::remove_all(staging_, ec);
    fs::create_directories(staging_, ec);
    if (ec) {
        error = staging_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string OutputTree::stage(const std::string& relative) {
    const fs::path p = staging_ / relative;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    // Recorded before the file exists, so the caller must write it, and stage each path once, or
    // the rename in commit fails.
    files_.push_back(relative);
    return p.string();
}

bool OutputTree::writeText(const std::string& relative, const std::string& text, std::string& error) {
    const std::string path = stage(relative);
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

bool OutputTree::copyFile(const fs::path& from, const std::string& relative, std::string& error) {
    std::error_code ec;
    fs::copy_file(from, stage(relative), fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool OutputTree::commit(std::string& error) {
    std::error_code ec;
    for (const auto& rel : files_) {
        const fs::path target = root_ / rel;
        fs::create_directories(target.parent_path(), ec);
        // A rename replaces an older target but needs both folders on one filesystem. A failure
        // midway leaves earlier files moved.
        if (!ec) fs::rename(staging_ / rel, target, ec);
        if (ec) {
            error = target.string() + ": " + ec.message();
            return false;
        }
    }
    fs::remove_all(staging_, ec);
    return true;
}

}  // namespace artgen
