#include "Generator.h"

#include "ArmatureJson.h"
#include "AtlasPacker.h"
#include "Canvas.h"

#include <map>
#include <set>

namespace artgen {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string textureOf(const std::string& plist) { return plist.substr(0, plist.size() - 6) + ".png"; }

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Draws one picture into its own canvas and reports a cairo failure with its source line.
bool drawInto(const Picture& p, Canvas& canvas, std::string& error) {
    if (!canvas.ok()) {
        error = p.source + ": cannot make a " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                " surface for '" + p.name + "'";
        return false;
    }
    p.draw(canvas.cr(), p.width, p.height);
    if (!canvas.ok()) {
        error = p.source + ": drawing '" + p.name +
                "' failed: " + cairo_status_to_string(cairo_status(canvas.cr()));
        return false;
    }
    return true;
}

}  // namespace

std::string checkCatalog(const Catalog& catalog, const NameList& names) {
    std::string problems;
    auto problem = [&](const std::string& line) { problems += line + "\n"; };

    std::map<std::string, const Picture*> files, frames;
    for (const auto& p : catalog.pictures()) {
        auto& table = p.atlas.empty() ? files : frames;
        if (!table.emplace(p.name, &p).second) problem(p.source + ": '" + p.name + "' is drawn twice");
        if (p.width <= 0 || p.height <= 0 || p.width > 2040 || p.height > 2040)
            problem(p.source + ": '" + p.name + "' has a bad size");
        if (!p.draw) problem(p.source + ": '" + p.name + "' has no drawing");
        if (p.atlas.empty() && !endsWith(p.name, ".png") && !endsWith(p.name, ".jpg"))
            problem(p.source + ": file '" + p.name + "' must end in .png or .jpg");
    }

    std::set<std::string> listed, usedByArmature;
    std::map<std::string, const Armature*> armatures;
    for (const auto& a : catalog.armatures()) {
        armatures[a.path] = &a;
        if (a.movements.empty()) problem(a.source + ": armature '" + a.path + "' has no movement");
        for (const auto& m : a.movements) {
            if (m.frames.empty())
                problem(a.source + ": movement '" + m.name + "' of '" + a.path + "' has no frame");
            for (const auto& f : m.frames) {
                if (f.duration <= 0) problem(a.source + ": a frame of '" + a.path + "' has no duration");
                if (!files.count(f.image))
                    problem(a.source + ": '" + a.path + "' names '" + f.image + "', which nothing draws");
                usedByArmature.insert(f.image);
            }
        }
    }

    const std::set<std::string> atlasList(names.atlases.begin(), names.atlases.end());
    for (const auto& e : names.entries) {
        const std::string at = names.source + ":" + std::to_string(e.line) + ": ";
        listed.insert(e.name);
        switch (e.kind) {
            case NameEntry::Kind::File:
                if (endsWith(e.name, ".ttf") || endsWith(e.name, ".otf"))
                    break;  // copied from the font packages
                if (!files.count(e.name)) problem(at + "no picture draws the file '" + e.name + "'");
                break;
            case NameEntry::Kind::Frame: {
                const auto it = frames.find(e.name);
                if (it == frames.end())
                    problem(at + "no picture draws the frame '" + e.name + "'");
                else if (it->second->atlas != e.atlas)
                    problem(at + "frame '" + e.name + "' is drawn into " + it->second->atlas + ", not " +
                            e.atlas);
                break;
            }
            case NameEntry::Kind::Armature: {
                const auto it = armatures.find(e.name);
                if (it == armatures.end()) {
                    problem(at + "no armature '" + e.name + "' is defined");
                    break;
                }
                for (const auto& wanted : e.movements) {
                    bool found = false;
                    for (const auto& m : it->second->movements) found = found || m.name == wanted;
                    if (!found) problem(at + "armature '" + e.name + "' lacks the movement '" + wanted + "'");
                }
                break;
            }
        }
    }
    for (const auto& [name, p] : files)
        if (!listed.count(name) && !usedByArmature.count(name))
            problem(p->source + ": the file '" + name + "' is neither in names.txt nor used by an armature");
    for (const auto& [name, p] : frames) {
        if (!listed.count(name)) problem(p->source + ": the frame '" + name + "' is not in names.txt");
        if (!atlasList.count(p->atlas))
            problem(p->source + ": the atlas '" + p->atlas + "' is not in names.txt");
    }
    for (const auto& [path, a] : armatures)
        if (!listed.count(path)) problem(a->source + ": the armature '" + path + "' is not in names.txt");
    return problems;
}

bool renderCatalog(const Catalog& catalog, const NameList& names, OutputTree& out, std::string& error) {
    for (const auto& p : catalog.pictures()) {
        if (!p.atlas.empty()) continue;
        const bool jpeg = endsWith(p.name, ".jpg");
        Canvas canvas(p.width, p.height, jpeg ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
        if (!drawInto(p, canvas, error)) return false;
        const std::string path = out.stage(p.name);
        if (jpeg ? !canvas.writeJpeg(path, 92, error) : !canvas.writePng(path, error)) return false;
    }

    for (const auto& atlas : names.atlases) {
        std::vector<PackedRect> boxes;
        std::vector<const Picture*> members;
        for (const auto& p : catalog.pictures())
            if (p.atlas == atlas) {
                boxes.push_back({p.name, 0, 0, p.width, p.height});
                members.push_back(&p);
            }
        const PackResult packed = packAtlas(boxes);
        if (packed.width == 0) {
            error = names.source + ": the frames of " + atlas + " do not fit in a 2048 x 2048 texture";
            return false;
        }
        Canvas sheet(packed.width, packed.height);
        for (std::size_t i = 0; i < members.size(); ++i) {
            Canvas one(members[i]->width, members[i]->height);
            if (!drawInto(*members[i], one, error)) return false;
            cairo_surface_flush(one.surface());
            cairo_set_source_surface(sheet.cr(), one.surface(), packed.rects[i].x, packed.rects[i].y);
            cairo_paint(sheet.cr());
        }
        const std::string texture = textureOf(atlas);
        if (!sheet.writePng(out.stage(texture), error)) return false;
        if (!out.writeText(atlas, atlasPlist(packed, baseName(texture)), error)) return false;
    }

    for (const auto& a : catalog.armatures())
        if (!out.writeText(a.path, armatureJson(a), error)) return false;
    return true;
}

}  // namespace artgen
