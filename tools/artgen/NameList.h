/*
 * Turns the text of the name list into a flat vector of entries. loadNameList opens the file and
 * passes the stream to parseNameList, which goes line by line, remembers the current section and
 * has expandRanges turn one written name into many. Errors come back as text in the result rather
 * than as exceptions from the parser's own checks, so callers must test error before using
 * entries.
 */
#pragma once
// Reads assets/art/names.txt, the one list of every picture name the game can form.
// Header-only so that the name-check test reads the list exactly as the generator does.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace artgen {

// One concrete name after range expansion; its kind comes from the section it stood in, and line
// points back to the source for messages.
struct NameEntry {
    enum class Kind { File, Frame, Armature };
    Kind kind = Kind::File;
    std::string name;
    std::string atlas;                   // for frames: the plist that must hold it
    std::vector<std::string> movements;  // for armatures: movements the game plays by name
    int line = 0;
};

struct NameList {
    std::vector<NameEntry> entries;
    std::vector<std::string> atlases;  // in order of appearance
    std::string error;                 // "names.txt:LINE: why" on failure
    std::string source;                // the list's path, for messages
};

namespace detail {

// Expands the first "{a..b}" in text (recursively for the rest); a leading zero in a pads to its width.
inline bool expandRanges(const std::string& text, std::vector<std::string>& out, std::string& why) {
    const auto open = text.find('{');
    // With no range left the text is finished, which ends the recursion.
    if (open == std::string::npos) {
        out.push_back(text);
        return true;
    }
    const auto close = text.find('}', open);
    const auto dots = text.find("..", open);
    // Dots found after the closing brace belong to other text, so "{5}..x" is refused too.
    if (close == std::string::npos || dots == std::string::npos || dots > close) {
        why = "bad range in '" + text + "'";
        return false;
    }
    const std::string lo = text.substr(open + 1, dots - open - 1);
    const std::string hi = text.substr(dots + 2, close - dots - 2);
    if (lo.empty() || hi.empty() || lo.find_first_not_of("0123456789") != std::string::npos ||
        hi.find_first_not_of("0123456789") != std::string::npos) {
        why = "range bounds must be numbers in '" + text + "'";
        return false;
    }
    const int a = std::stoi(lo);
    const int b = std::stoi(hi);
    if (b < a) {
        why = "empty range in '" + text + "'";
        return false;
    }
    // Only the lower bound sets the padding: "{08..10}" gives 08, 09, 10, while "{0..10}" gives 0
    // to 10 unpadded.
    const std::size_t width = (lo.size() > 1 && lo[0] == '0') ? lo.size() : 0;
    for (int v = a; v <= b; ++v) {
        std::string digits = std::to_string(v);
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        // The first range is now plain digits, so the call meets the next one. "a{1..2}_{3..4}"
        // gives a1_3, a1_4, a2_3, a2_4, the last range running fastest.
        if (!expandRanges(text.substr(0, open) + digits + text.substr(close + 1), out, why)) return false;
    }
    return true;
}

}  // namespace detail

inline NameList parseNameList(std::istream& in, const std::string& source = "names.txt") {
    NameList list;
    list.source = source;
    enum class Section { None, File, Atlas, Armature } section = Section::None;
    std::string atlas;
    std::string line;
    int number = 0;
    // Drops the entries gathered so far, so a failed parse cannot pass for a short list.
    auto fail = [&](const std::string& why) {
        list.error = source + ":" + std::to_string(number) + ": " + why;
        list.entries.clear();
        return list;
    };
    while (std::getline(in, line)) {
        ++number;
        // Comments are cut before anything else is read, so a name cannot contain '#'.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first.front() == '[') {
            std::string rest;
            std::getline(words, rest);
            // The header is put back together because reading a word stopped at its first space.
            // Trailing blanks and a carriage return are then trimmed so that the comparisons below
            // hold.
            std::string header = first + rest;
            while (!header.empty() && (header.back() == ' ' || header.back() == '\r')) header.pop_back();
            if (header == "[file]") {
                section = Section::File;
            } else if (header == "[armature]") {
                section = Section::Armature;
            } else if (header.rfind("[atlas ", 0) == 0 && header.back() == ']') {
                section = Section::Atlas;
                // Cuts off the 7 characters of "[atlas " and the closing bracket: "[atlas
                // x.plist]" has 15 characters, and 7 remain from position 7.
                atlas = header.substr(7, header.size() - 8);
                // Seven is the shortest valid length: one character and ".plist".
                if (atlas.size() < 7 || atlas.substr(atlas.size() - 6) != ".plist")
                    return fail("atlas must be a .plist: " + atlas);
                list.atlases.push_back(atlas);
            } else {
                return fail("unknown section " + header);
            }
            continue;
        }
        std::vector<std::string> names;
        std::string why;
        if (!detail::expandRanges(first, names, why)) return fail(why);
        NameEntry entry;
        entry.line = number;
        switch (section) {
            case Section::None:
                return fail("name before any section: " + first);
            case Section::File:
                entry.kind = NameEntry::Kind::File;
                break;
            case Section::Atlas:
                entry.kind = NameEntry::Kind::Frame;
                entry.atlas = atlas;
                break;
            case Section::Armature: {
                entry.kind = NameEntry::Kind::Armature;
                // The remaining words on an armature line are its movements.
                for (std::string m; words >> m;) entry.movements.push_back(m);
                break;
            }
        }
        // Every name from one line shares its line number, atlas and movements.
        for (auto& n : names) {
            entry.name = n;
            list.entries.push_back(entry);
        }
    }
    return list;
}

inline NameList loadNameList(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        NameList list;
        // This error has no line number, since nothing was read.
        list.error = path + ": cannot open the name list";
        return list;
    }
    return parseNameList(in, path);
}

}  // namespace artgen
