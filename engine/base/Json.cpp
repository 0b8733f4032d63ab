#include "engine/base/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace sky {

bool parseJson(rapidjson::Document& doc, std::string_view text, std::string* error, bool fullPrecision,
               int maxDepth) {
    if (!jsonDepthWithin(text, maxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    rapidjson::Document parsed;
    if (fullPrecision)
        parsed.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    else
        parsed.Parse(text.data(), text.size());
    if (parsed.HasParseError()) {
        if (error)
            *error = "parse error at offset " + std::to_string(parsed.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(parsed.GetParseError());
        return false;
    }
    doc.Swap(parsed);
    return true;
}

}  // namespace sky
