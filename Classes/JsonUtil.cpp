/*
 * Loads JSON files and reads values out of them without trusting their shape. Lookups return null
 * when something is absent, and the readers accept null and answer with the default, so calls can
 * be chained without checks in between.
 */
#include "JsonUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

bool JsonUtil::getDoc(rapidjson::Document& document, const char* path) {
    auto* files = sky::FileUtils::getInstance();
    if (!path || !files->isFileExist(path)) {
        SKY_LOGE("JsonUtil: %s is missing", path ? path : "(null)");
        return false;
    }
    std::vector<unsigned char> data = files->getDataFromFile(path);
    // Emptiness is tested first, because data[0] does not exist in an empty vector.
    if (data.empty() || data[0] == 0) {
        SKY_LOGE("JsonUtil: %s is empty", path);
        return false;
    }
    // The view carries its length, as the file's bytes have no terminating zero.
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    std::string error;
    if (!sky::parseJson(document, text, &error)) {
        SKY_LOGE("JsonUtil: %s: %s", path, error.c_str());
        return false;
    }
    return true;
}

const rapidjson::Value* JsonUtil::element(const rapidjson::Value& doc, std::size_t index) {
    if (!doc.IsArray() || index >= doc.Size()) return nullptr;
    // The index is already below Size(), so narrowing it to SizeType cannot change it.
    return &doc[static_cast<rapidjson::SizeType>(index)];
}

const rapidjson::Value* JsonUtil::member(const rapidjson::Value* obj, const char* name) {
    if (!obj || !obj->IsObject() || !name) return nullptr;
    auto it = obj->FindMember(name);
    return it == obj->MemberEnd() ? nullptr : &it->value;
}

int JsonUtil::getInt(const rapidjson::Value* obj, const char* name, int def) {
    return toInt(member(obj, name), def);
}

int JsonUtil::toInt(const rapidjson::Value* v, int def) {
    if (!v || !v->IsNumber()) return def;
    if (v->IsInt()) return v->GetInt();
    // A real or a huge integer: truncate toward zero, clamped so the conversion is defined.
    const double d = v->GetDouble();
    // NaN compares false with both limits below, so without this test it would reach the undefined
    // cast.
    if (std::isnan(d)) return def;
    // For example, 3e9 gives the largest int, while 3.9 gives 3 and -3.9 gives -3.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

float JsonUtil::getFloat(const rapidjson::Value* obj, const char* name, float def) {
    return toFloat(member(obj, name), def);
}

const char* JsonUtil::getString(const rapidjson::Value* obj, const char* name) {
    const rapidjson::Value* v = member(obj, name);
    if (!v || !v->IsString()) return nullptr;
    return v->GetString();
}

bool JsonUtil::checkArray(const rapidjson::Value& doc, const char* file, std::size_t minSize) {
    if (!doc.IsArray()) {
        SKY_LOGE("JsonUtil: %s: the top level is not an array", file);
        return false;
    }
    // With minSize 0 an empty array passes.
    if (doc.Size() < minSize) {
        SKY_LOGE("JsonUtil: %s: %u elements, %zu needed", file, doc.Size(), minSize);
        return false;
    }
    return true;
}
