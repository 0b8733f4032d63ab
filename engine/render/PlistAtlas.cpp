/*
 * Turns property-list XML into a list of frames plus a texture name. The parser finds the frames
 * dictionary, checks the format number if there is one, then reads each key and the element after
 * it as one frame. The format number only decides whether the file is accepted; the reader is
 * chosen per entry, by whether it has an "x" key. One bad frame fails the whole parse, so the
 * caller gets a full atlas or an error.
 */
#include "engine/render/PlistAtlas.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sky {

bool parsePlistRect(const std::string& text, Rect& out) {
    float x, y, w, h;
    char end = 0;
    // sscanf does not report a literal that fails to match after the last conversion, so the
    // closing brace is read with %c and compared. Text cut off after h gives 4 conversions and
    // fails.
    if (std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } %c", &x, &y, &w, &h, &end) != 5 || end != '}')
        return false;
    // Written this way round so that NaN fails too.
    if (!(std::isfinite(x + y + w + h) && w > 0 && h > 0 && x >= 0 && y >= 0)) return false;
    out = Rect(x, y, w, h);
    return true;
}

namespace {

// The value element after <key>name</key> in a dict, or an empty node.
pugi::xml_node valueFor(pugi::xml_node dict, const char* key) {
    // Keys and values alternate as siblings, so the value is the node right after its key. The
    // first of duplicate keys wins. An empty dict node has no children and gives an empty node, so
    // lookups can be chained without checks.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::strcmp(k.child_value(), key) == 0) return k.next_sibling();
    return {};
}

pugi::xml_node firstOf(pugi::xml_node dict, const char* a, const char* b) {
    pugi::xml_node v = valueFor(dict, a);
    return v ? v : valueFor(dict, b);
}

// Reads "{a,b}", checking the closing brace the way parsePlistRect does.
bool parsePair(const std::string& text, float& a, float& b) {
    char end = 0;
    return std::sscanf(text.c_str(), " { %f , %f %c", &a, &b, &end) == 3 && end == '}' &&
           std::isfinite(a + b);
}

// An <integer> or <real> element.
bool parseNumber(pugi::xml_node node, float& out) {
    if (!node || (std::strcmp(node.name(), "integer") != 0 && std::strcmp(node.name(), "real") != 0))
        return false;
    const char* text = node.child_value();
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
    // Fails when no number was read or when anything but white space follows it, as in "12px".
    // Whole numbers within the 1e7 limit convert to float exactly, being below 2^24 = 16777216.
    if (end == text || (end && *end) || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    out = float(v);
    return true;
}

// Format 0: plain numbers for the rectangle, the offset and the original size.
bool readNumbered(pugi::xml_node entry, PlistAtlas::Frame& f) {
    float x, y, w, h, ox = 0, oy = 0, sw, sh;
    if (!parseNumber(valueFor(entry, "x"), x) || !parseNumber(valueFor(entry, "y"), y) ||
        !parseNumber(valueFor(entry, "width"), w) || !parseNumber(valueFor(entry, "height"), h))
        return false;
    if (!(w > 0 && h > 0 && x >= 0 && y >= 0)) return false;
    f.rect = Rect(x, y, w, h);
    // A missing offset stays 0, but one that is present and malformed fails the frame. The
    // original size is more lenient: missing, malformed or zero falls back to w x h.
    if (pugi::xml_node n = valueFor(entry, "offsetX"); n && !parseNumber(n, ox)) return false;
    if (pugi::xml_node n = valueFor(entry, "offsetY"); n && !parseNumber(n, oy)) return false;
    f.offset = Vec2(ox, oy);
    // Some packers write the original size negative.
    if (parseNumber(valueFor(entry, "originalWidth"), sw) &&
        parseNumber(valueFor(entry, "originalHeight"), sh) && sw != 0 && sh != 0)
        f.sourceSize = Size(std::fabs(sw), std::fabs(sh));
    else
        f.sourceSize = Size(w, h);
    return true;
}

// Formats 1 to 3 and our own: text rectangles, an optional rotation, offset and original size.
bool readTexts(pugi::xml_node entry, PlistAtlas::Frame& f) {
    pugi::xml_node frame = firstOf(entry, "frame", "textureRect");
    Rect r;  // the picture's own size, before any rotation
    if (!frame || !parsePlistRect(frame.child_value(), r)) return false;
    // The flag is the element's name, <true/> or <false/>, not its text.
    if (pugi::xml_node rot = firstOf(entry, "rotated", "textureRotated"))
        f.rotated = std::strcmp(rot.name(), "true") == 0;
    // The text gives the unrotated size, while the sheet holds the picture turned:
    // {{10,20},{30,50}} rotated covers 50 x 30 pixels at (10,20).
    f.rect = f.rotated ? Rect(r.origin.x, r.origin.y, r.size.height, r.size.width) : r;
    // Default for an untrimmed picture. It must be settled before the offset, which is derived
    // from it below.
    f.sourceSize = r.size;
    if (pugi::xml_node size = firstOf(entry, "sourceSize", "spriteSourceSize")) {
        float w, h;
        if (!parsePair(size.child_value(), w, h) || !(w > 0 && h > 0)) return false;
        f.sourceSize = Size(w, h);
    }
    if (pugi::xml_node off = firstOf(entry, "offset", "spriteOffset")) {
        float x, y;
        if (!parsePair(off.child_value(), x, y)) return false;
        f.offset = Vec2(x, y);
    } else if (pugi::xml_node color = valueFor(entry, "sourceColorRect")) {
        // Where the trimmed picture sat in the original, y down: the offset of its centre, y up.
        Rect c;
        if (!parsePlistRect(color.child_value(), c)) return false;
        // For {{2,4},{10,20}} in a 20 x 40 original: x = 2 + 5 - 10 = -3, y = 20 - (4 + 10) = 6,
        // so left of and above the centre.
        f.offset = Vec2(c.origin.x + c.size.width / 2 - f.sourceSize.width / 2,
                        f.sourceSize.height / 2 - (c.origin.y + c.size.height / 2));
    }
    return true;
}

}  // namespace

std::optional<PlistAtlas> parsePlistAtlas(const std::string& xml, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return std::nullopt;
    }
    // A missing plist or dict gives empty nodes, which end in the error below.
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueFor(root, "frames");
    if (!frames || std::strcmp(frames.name(), "dict") != 0) {
        error = "no frames dictionary";
        return std::nullopt;
    }
    PlistAtlas atlas;
    pugi::xml_node meta = firstOf(root, "metadata", "texture");
    if (pugi::xml_node format = valueFor(meta, "format")) {
        float n = -1;
        if (!parseNumber(format, n) || !(n == 0 || n == 1 || n == 2 || n == 3)) {
            error = std::string("unknown format ") + format.child_value() + " (0 to 3 are read)";
            return std::nullopt;
        }
    }
    // Frames keep the file's order, and repeated names are not merged. A key with nothing after it
    // yields an empty entry, which fails as a bad frame.
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node entry = k.next_sibling();
        PlistAtlas::Frame f;
        f.name = k.child_value();
        const bool isDict = std::strcmp(entry.name(), "dict") == 0;
        const bool ok = isDict && (valueFor(entry, "x") ? readNumbered(entry, f) : readTexts(entry, f));
        if (f.name.empty() || !ok) {
            error = "bad frame \"" + f.name + "\"";
            return std::nullopt;
        }
        atlas.frames.push_back(std::move(f));
    }
    if (pugi::xml_node tex = valueFor(meta, "textureFileName"))
        atlas.textureFileName = tex.child_value();
    else if (pugi::xml_node real = valueFor(meta, "realTextureFileName"))
        atlas.textureFileName = real.child_value();
    return atlas;
}

}  // namespace sky
