#pragma once

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>

/// Loading the JSON tables and reading their members with defaults, never past the end.
class JsonUtil {
public:
    /// Fills `document` from the file `path` (through the engine's file lookup). True when the
    /// file was read and parsed; a missing or empty file (first byte zero) leaves `document`
    /// untouched, and so does a parse error. Every failure writes one log line naming the file
    /// (and, for a parse error, the offset and the parser's message). Text nested deeper than
    /// sky::kJsonMaxDepth is refused before parsing.
    static bool getDoc(rapidjson::Document& document, const char* path);

    /// Element `index` of a top-level array, or null when `doc` is no array or is shorter.
    static const rapidjson::Value* element(const rapidjson::Value& doc, std::size_t index);

    /// Member `name` of `obj` (null allowed) read with a default when it is missing, null or of
    /// another JSON type. Any JSON number reads as an int or a float.
    static int getInt(const rapidjson::Value* obj, const char* name, int def = 0);
    static float getFloat(const rapidjson::Value* obj, const char* name, float def = 0.0f);
    /// Member `name` of `obj` itself, or null when `obj` is no object or lacks it.
    static const rapidjson::Value* member(const rapidjson::Value* obj, const char* name);
    /// A value (null allowed) read as getInt and getFloat read a member.
    static int toInt(const rapidjson::Value* v, int def = 0);
    static float toFloat(const rapidjson::Value* v, float def = 0.0f) {
        if (!v || !v->IsNumber()) return def;
        // Beyond a float's range the conversion would be undefined: stop at its largest value.
        const double d = v->GetDouble();
        return static_cast<float>(std::clamp(d, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
    }
    /// The text stays owned by the document; null when missing or not a string.
    static const char* getString(const rapidjson::Value* obj, const char* name);

    /// One log line when `doc` (loaded from `file`) is not an array of at least `minSize`
    /// elements. True when it is.
    static bool checkArray(const rapidjson::Value& doc, const char* file, std::size_t minSize);
};
