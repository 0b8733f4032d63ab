/*
 * Paints the demo's pictures pixel by pixel, writes them with an atlas plist and an armature file
 * to a per-process temporary folder, and returns their paths. Small shape painters fill images
 * that makeAssets saves in one chain, stopping at the first failure. The result is built once and
 * shared; the folder object lives as long as the process and deletes the files at its end.
 */
#include "engine/platform/DemoAssets.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace sky {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Pixels outside the image are dropped, so shapes may overlap its border. The colour replaces what
// was there, without blending.
void put(Image& img, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    uint8_t* p = img.pixel(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// An inner radius of 0 gives a full disc, a larger one a ring; both bounds are inclusive.
void disc(Image& img, float cx, float cy, float radius, float inner, Rgba c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Distances are taken from the pixel's centre, hence the added 0.5.
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d <= radius && d >= inner) put(img, x, y, c);
        }
}

// A small plane seen from above, nose up, in a 64 x 64 cell starting at column x0.
void ship(Image& img, int x0) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The absolute value folds the cell about its middle, so one half describes both sides
            // of the plane.
            float fx = std::abs(x + 0.5f - 32.0f), fy = y + 0.5f;
            bool body = fx < 6 && fy > 4 && fy < 60;
            // The half-width shrinks by 0.8 per row: 29.6 in the first wing row (fy 26.5), 19.2 in
            // the last (fy 39.5).
            bool wings = fy > 26 && fy < 40 && fx < 30 - (fy - 26) * 0.8f;
            bool tail = fy > 50 && fy < 60 && fx < 14;
            if (body || wings || tail)
                put(img, x0 + x, y, body ? Rgba{220, 230, 240, 255} : Rgba{60, 170, 230, 255});
        }
}

Image roundedRect(int w, int h, Rgba fill, Rgba edge) {
    Image img(w, h);
    float r = h * 0.35f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // How far the pixel lies beyond the inner box whose sides are r inside the image; 0
            // within it. For 200 x 64, r is 22.4: pixel (0, 0) gives 21.9 both ways, a distance of
            // about 31, and stays unpainted as a corner, while (0, 32) gives 21.9 and gets the
            // edge colour.
            float dx = std::max({r - x - 0.5f, x + 0.5f - (w - r), 0.0f});
            float dy = std::max({r - y - 0.5f, y + 0.5f - (h - r), 0.0f});
            float d = std::hypot(dx, dy);
            if (d <= r) put(img, x, y, d > r - 3 || y < 3 || y >= h - 3 ? edge : fill);
        }
    return img;
}

// For 300 x 28, red climbs from 40 to 219 left to right and green falls from 200 to 143 downwards,
// both within a byte.
Image gradientBar(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put(img, x, y, {uint8_t(40 + 180 * x / w), uint8_t(200 - 60 * y / h), 60, 255});
    return img;
}

Image card(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool border = x < 5 || y < 5 || x >= w - 5 || y >= h - 5;
            // y is scaled to the width so the stripe runs corner to corner; at 180 x 120, row 60
            // maps to 90 and columns 81 to 99 are striped. The border wins over it.
            bool stripe = std::abs(x - y * w / h) < 10;
            put(img, x, y,
                border   ? Rgba{255, 255, 255, 255}
                : stripe ? Rgba{250, 210, 60, 255}
                         : Rgba{200, 40, 50, 255});
        }
    return img;
}

// The rectangles must match where makeAssets paints: the ship in the cell at x 0, the star in the
// one at x 64.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>demo_ship.png</key><dict><key>frame</key><string>{{0,0},{64,64}}</string></dict>
<key>demo_star.png</key><dict><key>frame</key><string>{{64,0},{64,64}}</string></dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>demo_atlas.png</string><key>size</key><string>{128,64}</string></dict>
</dict></plist>
)";

// The four frames grow by 0.15 each, from 0.8 to 1.25, and carry absolute picture paths because
// the folder is put before each name.
std::string armatureJson(const std::string& folder) {
    std::string frames;
    for (int i = 0; i < 4; ++i) {
        frames += std::string(i ? "," : "") + R"({"image": ")" + folder + "demo_fx_" + std::to_string(i) +
                  R"(.png", "duration": 0.12, "scale": )" + std::to_string(0.8 + 0.15 * i) + "}";
    }
    return R"({"format": "skyrend-armature", "version": 1, "name": "demo_fx", "movements": [)"
           R"({"name": "demo_fx", "loop": true, "blend": 0.0, "frames": [)" +
           frames + "]}]}\n";
}

// Removes the folder when the process ends.
struct Folder {
    std::filesystem::path path;
    // A destructor must not throw, so removal errors go to ec and are dropped.
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

DemoAssets makeAssets(Folder& folder) {
    DemoAssets a;
    std::error_code ec;
    // The process id keeps two demos running at once out of each other's files.
    folder.path = std::filesystem::temp_directory_path(ec) / ("skyrend-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder.path, ec);
    a.folder = folder.path.string() + "/";

    Image atlas(128, 64);
    ship(atlas, 0);
    // Painted in order: the smaller, paler disc has to come second to show as the star's core.
    disc(atlas, 96, 32, 28, 0, {255, 220, 60, 255});
    disc(atlas, 96, 32, 14, 0, {255, 250, 200, 255});

    a.atlasPlist = a.folder + "demo_atlas.plist";
    a.button = a.folder + "demo_button.png";
    a.buttonPressed = a.folder + "demo_button_on.png";
    a.bar = a.folder + "demo_bar.png";
    a.card = a.folder + "demo_card.png";
    a.armatureFile = a.folder + "demo_fx.ExportJson";

    bool ok = !ec && atlas.savePng(a.folder + "demo_atlas.png") && writeText(a.atlasPlist, kPlist) &&
              roundedRect(200, 64, {50, 90, 200, 255}, {190, 210, 255, 255}).savePng(a.button) &&
              roundedRect(200, 64, {230, 120, 30, 255}, {255, 230, 180, 255}).savePng(a.buttonPressed) &&
              gradientBar(300, 28).savePng(a.bar) && card(180, 120).savePng(a.card);
    const Rgba ring[] = {{255, 240, 120, 255}, {255, 180, 60, 230}, {255, 110, 40, 200}, {220, 60, 30, 160}};
    for (int i = 0; ok && i < 4; ++i) {
        Image fx(96, 96);
        // Each ring is 8 wide and 9 further out than the last: 10 to 18 first, 37 to 45 last,
        // which still fits the 48 from centre to border.
        disc(fx, 48, 48, 18 + 9.0f * i, 10 + 9.0f * i, ring[i]);
        ok = fx.savePng(a.folder + "demo_fx_" + std::to_string(i) + ".png");
    }
    ok = ok && writeText(a.armatureFile, armatureJson(a.folder));
    if (!ok)
        log(LogPriority::Warn, "demo", "cannot write the demo pictures to '%s'; showing placeholders",
            a.folder.c_str());
    a.ok = ok;
    return a;
}

}  // namespace

const DemoAssets& demoAssets() {
    // The folder is a static of its own, so its path outlives makeAssets and the files stay until
    // exit. Later calls reuse both objects.
    static Folder folder;
    static const DemoAssets assets = makeAssets(folder);
    return assets;
}

}  // namespace sky
