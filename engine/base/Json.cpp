#include "engine/base/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>

namespace sky {

namespace {

// rapidjson's full-precision reader gets literals beyond a double's range wrong without an
// error (201e308 reads as -6e-307) where the plain reader says infinity. Walks both parses of
// one text together and keeps the plain reading wherever the two disagree beyond rounding.
void keepPlainWhereFullIsWrong(rapidjson::Value& full, const rapidjson::Value& plain) {
    if (full.IsObject() && plain.IsObject()) {
        auto p = plain.MemberBegin();
        for (auto m = full.MemberBegin(); m != full.MemberEnd() && p != plain.MemberEnd(); ++m, ++p)
            keepPlainWhereFullIsWrong(m->value, p->value);
    } else if (full.IsArray() && plain.IsArray()) {
        for (rapidjson::SizeType i = 0; i < full.Size() && i < plain.Size(); ++i)
            keepPlainWhereFullIsWrong(full[i], plain[i]);
    } else if (full.IsDouble() && plain.IsNumber()) {
        const double f = full.GetDouble(), q = plain.GetDouble();
        if (!std::isfinite(q) || std::fabs(f - q) > 1e-9 * std::fabs(q)) full.SetDouble(q);
    }
}

}  // namespace

bool parseJson(rapidjson::Document& doc, std::string_view text, std::string* error, bool fullPrecision,
               int maxDepth) {
    if (!jsonDepthWithin(text, maxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    rapidjson::Document parsed;
    if (fullPrecision) {
        parsed.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        if (!parsed.HasParseError()) {
            rapidjson::Document plain;
            plain.Parse(text.data(), text.size());
            if (!plain.HasParseError()) keepPlainWhereFullIsWrong(parsed, plain);
        }
    } else {
        parsed.Parse(text.data(), text.size());
    }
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
