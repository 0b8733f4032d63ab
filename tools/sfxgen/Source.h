#pragma once
// The line format shared by ".sfx" and ".song" sources: words separated by
// blanks, a word starting with "#" begins a comment, errors name the line.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sfxgen {

struct Line {
    int number = 0;
    std::vector<std::string> words;
};

std::vector<Line> splitLines(std::string_view text);

/// "key n [n...]" groups after `first`, e.g. "gain 0.3 freq 900 300".
using Params = std::map<std::string, std::vector<double>>;
bool parseParams(const Line& line, std::size_t first, Params& out, std::string& error);

/// Reads one number; false unless the whole word is a finite number.
bool parseNumber(const std::string& word, double& out);

/// The value of `key` at `index`, or `fallback` when absent.
double param(const Params& p, const std::string& key, std::size_t index, double fallback);

/// Every key in `p` must appear in `known` (with at most `maxCount` values).
bool checkKeys(const Params& p, const std::map<std::string, int>& known, int lineNumber, std::string& error);

std::string lineError(int lineNumber, const std::string& message);

}  // namespace sfxgen
