#include "ArmatureJson.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace artgen {

std::string armatureName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const auto dot = base.find('.'); dot != std::string::npos) base.erase(dot);
    return base;
}

std::string armatureJson(const Armature& armature) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("format");
    w.String("skyrend-armature");
    w.Key("version");
    w.Int(1);
    w.Key("name");
    w.String(armatureName(armature.path).c_str());
    w.Key("movements");
    w.StartArray();
    for (const auto& m : armature.movements) {
        w.StartObject();
        w.Key("name");
        w.String(m.name.c_str());
        w.Key("loop");
        w.Bool(m.loop);
        w.Key("blend");
        w.Double(m.blend);
        w.Key("frames");
        w.StartArray();
        for (const auto& f : m.frames) {
            w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
            w.StartObject();
            w.Key("image");
            w.String(f.image.c_str());
            w.Key("duration");
            w.Double(f.duration);
            w.Key("scale");
            w.Double(f.scale);
            w.Key("opacity");
            w.Int(f.opacity);
            w.Key("rotation");
            w.Double(f.rotation);
            w.Key("x");
            w.Double(f.x);
            w.Key("y");
            w.Double(f.y);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

}  // namespace artgen
