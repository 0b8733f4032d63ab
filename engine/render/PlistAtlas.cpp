#include "engine/render/PlistAtlas.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>

namespace sky {

bool parsePlistRect(const std::string& text, Rect& out) {
    float x, y, w, h;
    char end = 0;
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } %c", &x, &y, &w, &h, &end) != 5 || end != '}')
        return false;
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return false;
    out = Rect(x, y, w, h);
    return true;
}

namespace {

// The value element after <key>name</key> in a dict, or an empty node.
pugi::xml_node valueFor(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
    return {};
}

}  // namespace

std::optional<PlistAtlas> parsePlistAtlas(const std::string& xml, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueFor(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        error = "no frames dictionary";
        return std::nullopt;
    }
    PlistAtlas atlas;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node entry = k.next_sibling();
        std::string name = k.child_value();
        pugi::xml_node rect = std::strcmp(entry.name(), "dict") == 0 ? valueFor(entry, "frame") : pugi::xml_node();
        Rect r;
        if (name.empty() || !rect || !parsePlistRect(rect.child_value(), r)) {
            error = "bad frame \"" + name + "\"";
            return std::nullopt;
        }
        atlas.frames.push_back({name, r});
    }
    if (pugi::xml_node meta = valueFor(root, "metadata"))
        if (pugi::xml_node tex = valueFor(meta, "textureFileName")) atlas.textureFileName = tex.child_value();
    return atlas;
}

}  // namespace sky
