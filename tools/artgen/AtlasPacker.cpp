#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {
namespace {

constexpr int kGap = 2;
constexpr int kMaxSide = 2048;

bool tryPack(const std::vector<PackedRect>& boxes, int width, PackResult& out) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, names break ties so the layout never depends on sort stability.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (boxes[a].h != boxes[b].h) return boxes[a].h > boxes[b].h;
        return boxes[a].name < boxes[b].name;
    });
    out = PackResult{width, 0, boxes};
    int x = kGap, y = kGap, shelf = 0;
    for (std::size_t i : order) {
        PackedRect& r = out.rects[i];
        if (r.w + 2 * kGap > width) return false;
        if (x + r.w + kGap > width) {
            y += shelf + kGap;
            x = kGap;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.w + kGap;
        shelf = std::max(shelf, r.h);
    }
    out.height = y + shelf + kGap;
    return out.height <= kMaxSide;
}

}  // namespace

PackResult packAtlas(const std::vector<PackedRect>& boxes) {
    PackResult result;
    for (int width : {512, 1024, 2048})
        if (tryPack(boxes, width, result) && result.height <= width * 2) return result;
    if (tryPack(boxes, kMaxSide, result)) return result;
    return {};
}

std::string atlasPlist(const PackResult& packed, const std::string& textureFileName) {
    std::vector<const PackedRect*> sorted;
    for (const auto& r : packed.rects) sorted.push_back(&r);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });

    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto* r : sorted) {
        s += "    <key>" + r->name + "</key>\n    <dict><key>frame</key><string>{{" + std::to_string(r->x) +
             "," + std::to_string(r->y) + "},{" + std::to_string(r->w) + "," + std::to_string(r->h) +
             "}}</string></dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>" +
         textureFileName + "</string>\n    <key>size</key><string>{" + std::to_string(packed.width) + "," +
         std::to_string(packed.height) + "}</string>\n  </dict>\n</dict>\n</plist>\n";
    return s;
}

}  // namespace artgen
