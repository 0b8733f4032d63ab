#pragma once
// What the generator makes: named pictures (files or atlas frames) and armature exports.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

/// Where a catalogue entry was written. The builtins work in GCC and clang alike (clang 14 has no
/// std::source_location with libstdc++ 12).
struct SourceAt {
    const char* file = __builtin_FILE();
    int line = __builtin_LINE();
};

/// Draws one picture into a cleared, transparent w x h surface (origin top-left, y down).
using DrawFn = std::function<void(cairo_t*, double w, double h)>;

/// A named part of a picture (a caption, a well, a badge), in its pixels (origin top-left, y
/// down): the layout tests place it on screen through the sprite that shows the picture.
struct Region {
    std::string name;
    double x = 0, y = 0, w = 0, h = 0;
};

struct Picture {
    std::string name;   // Resources path for a file ("role/10011.png"), frame name inside an atlas
    std::string atlas;  // plist path of the atlas holding the frame; empty for a separate file
    int width = 0;
    int height = 0;
    DrawFn draw;
    std::string source;  // "file:line" of the drawing code, for error messages
    bool soft = false;   // fades out before its edges: the outermost rows and columns are clear
    std::vector<Region> regions;
};

struct ArmatureFrame {
    std::string image;
    double duration = 0.04;
    double scale = 1.0;
    int opacity = 255;
    double rotation = 0.0;
    double x = 0.0;
    double y = 0.0;
};

struct Movement {
    std::string name;
    bool loop = false;
    double blend = 0.0;
    std::vector<ArmatureFrame> frames;
};

struct Armature {
    std::string path;  // "Item/30031.ExportJson"; its base name is the armature's name
    std::vector<Movement> movements;
    std::string source;
};

class Catalog {
public:
    // The returned picture is valid until the next one is added (to set `soft`).
    Picture& file(std::string name, int w, int h, DrawFn draw, SourceAt at = {}) {
        return pictures_.emplace_back(
            Picture{std::move(name), {}, w, h, std::move(draw), where(at), false, {}});
    }
    Picture& frame(std::string atlas, std::string name, int w, int h, DrawFn draw, SourceAt at = {}) {
        return pictures_.emplace_back(
            Picture{std::move(name), std::move(atlas), w, h, std::move(draw), where(at), false, {}});
    }
    void armature(Armature a, SourceAt at = {}) {
        a.source = where(at);
        armatures_.push_back(std::move(a));
    }

    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<Armature>& armatures() const { return armatures_; }

private:
    static std::string where(const SourceAt& at) {
        std::string file = at.file;
        if (const auto cut = file.find("assets/art/"); cut != std::string::npos) file.erase(0, cut);
        return file + ":" + std::to_string(at.line);
    }
    std::vector<Picture> pictures_;
    std::vector<Armature> armatures_;
};

}  // namespace artgen
