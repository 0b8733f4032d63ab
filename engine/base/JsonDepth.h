#pragma once
// Header-only and free of dependencies, so the build-time table checker can use it too.
#include <cstddef>
#include <string_view>

namespace sky {

/// The deepest arrays and objects nest in any JSON we read. rapidjson's parser and writer both
/// recurse once per level, so a file of a few hundred kilobytes of '[' would overflow the stack.
inline constexpr int kJsonMaxDepth = 64;

/// True when no array or object in `text` is nested deeper than `maxDepth` levels. Brackets
/// inside strings do not count. Scans the text once, without recursion; on malformed text it
/// may overestimate (never underestimate) how deep a parser would get before failing.
inline bool jsonDepthWithin(std::string_view text, int maxDepth = kJsonMaxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace sky
