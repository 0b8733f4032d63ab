/*
 * Breaks source text into numbered lists of words and reads "key numbers" groups out of them.
 * Lines from splitLines go to parseParams, whose map checkKeys compares with the allowed keys and
 * param then reads with defaults. Failures come back as false with a message that carries the line
 * number.
 */
#include "Source.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sfxgen {

// Every line is counted, but those left without words are dropped, so numbers still match the
// source. Splitting on whitespace also removes the carriage return of Windows line ends.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    // The <= lets an empty last line through; end + 1 then passes text.size() and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        std::string_view raw = text.substr(start, end - start);
        // "#" opens a comment only as a word of its own start, so "c#4" stays a note.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw = raw.substr(0, i);
                break;
            }
        }
        std::istringstream words{std::string(raw)};
        Line line{number, {}};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// strtod accepts a numeric prefix, so the end check rejects "12x", and isfinite rejects "inf",
// "nan" and overflow such as "1e999". A failed call may still have changed out.
bool parseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && std::isfinite(out);
}

std::string lineError(int lineNumber, const std::string& message) {
    return "line " + std::to_string(lineNumber) + ": " + message;
}

// A word that is not a number opens a key and the numbers after it collect there. On failure, out
// keeps the groups read so far.
bool parseParams(const Line& line, std::size_t first, Params& out, std::string& error) {
    std::string key;
    for (std::size_t i = first; i < line.words.size(); ++i) {
        double v = 0.0;
        if (parseNumber(line.words[i], v)) {
            if (key.empty()) {
                error = lineError(line.number, "number " + line.words[i] + " without a key before it");
                return false;
            }
            out[key].push_back(v);
            continue;
        }
        key = line.words[i];
        if (out.count(key)) {
            error = lineError(line.number, "\"" + key + "\" given twice");
            return false;
        }
        // Creates the empty entry at once, so checkKeys can report a key without numbers and a
        // repeat is noticed.
        out[key];
    }
    return true;
}

double param(const Params& p, const std::string& key, std::size_t index, double fallback) {
    const auto it = p.find(key);
    if (it == p.end() || it->second.empty()) return fallback;
    // An index past the end repeats the last value: with "freq 900 300", index 5 gives 300.
    return index < it->second.size() ? it->second[index] : it->second.back();
}

// The map is walked in key order, so the error names the alphabetically first bad key, not the
// first on the line.
bool checkKeys(const Params& p, const std::map<std::string, int>& known, int lineNumber, std::string& error) {
    for (const auto& [key, values] : p) {
        const auto it = known.find(key);
        if (it == known.end()) {
            error = lineError(lineNumber, "unknown key \"" + key + "\"");
            return false;
        }
        if (values.empty() || static_cast<int>(values.size()) > it->second) {
            error = lineError(lineNumber,
                              "\"" + key + "\" takes 1 to " + std::to_string(it->second) + " numbers");
            return false;
        }
    }
    return true;
}

}  // namespace sfxgen
