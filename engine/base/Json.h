#pragma once
#include <rapidjson/fwd.h>

#include <string>
#include <string_view>

#include "engine/base/JsonDepth.h"

namespace sky {

/// The allocator of rapidjson::Document, named without pulling in all of rapidjson.
using JsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

/// Parses `text` into `doc` with the default flags (or full-precision numbers, where a literal
/// beyond a double's range still reads as infinity), refusing text
/// nested deeper than `maxDepth` before the parser sees it. On failure `doc` is untouched and
/// `error` (when given) says why: "nested deeper than 64 levels" or "parse error at offset N:
/// <parser message>".
bool parseJson(rapidjson::Document& doc, std::string_view text, std::string* error = nullptr,
               bool fullPrecision = false, int maxDepth = kJsonMaxDepth);

}  // namespace sky
