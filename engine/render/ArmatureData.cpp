/*
 * Turns the text of an armature export into plain structs and finds movements in them by name.
 * Parsing is all or nothing: the first bad entry sets the error and ends it, so a caller never
 * gets a partly filled result. What passes has at least one movement, and each movement at least
 * one frame with a duration above zero. ArmatureAnimation relies on that when it starts on frame 0
 * and wraps time by the total.
 */
#include "engine/render/ArmatureData.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>

#include "engine/base/Json.h"

namespace sky {

float MovementData::duration() const {
    float d = 0;
    for (const auto& f : frames) d += f.duration;
    return d;
}

// The pointer leads into movements, so it is valid only while that vector stays unchanged.
const MovementData* ArmatureData::movement(const std::string& n) const {
    for (const auto& m : movements)
        if (m.name == n) return &m;
    return nullptr;
}

// Names may repeat, as the parser does not compare them; the first match wins and a later one can
// be reached by index only.
int ArmatureData::movementIndex(const std::string& n) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == n) return int(i);
    return -1;
}

namespace {

// False means the key is present but unusable, and out is then untouched. A missing key counts as
// success, so a caller that requires one must test the value itself.
bool number(const rapidjson::Value& obj, const char* key, float& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;  // optional: keep the default
    if (!it->value.IsNumber()) return false;
    const double d = it->value.GetDouble();
    // The negated test refuses NaN too. Casting a finite value outside the float range would be
    // undefined.
    if (!(std::fabs(d) <= FLT_MAX)) return false;  // no float holds it
    out = static_cast<float>(d);
    return true;
}

}  // namespace

std::optional<ArmatureData> parseArmatureJson(const std::string& json, const std::string& name,
                                              std::string& error) {
    rapidjson::Document doc;
    if (!parseJson(doc, json, &error)) return std::nullopt;
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto fmt = doc.FindMember("format");
    if (fmt == doc.MemberEnd() || !fmt->value.IsString() ||
        std::string(fmt->value.GetString()) != "skyrend-armature") {
        error = "\"format\" is not \"skyrend-armature\"";
        return std::nullopt;
    }
    auto movs = doc.FindMember("movements");
    if (movs == doc.MemberEnd() || !movs->value.IsArray() || movs->value.Empty()) {
        error = "no movements";
        return std::nullopt;
    }
    ArmatureData data;
    data.name = name;
    for (const auto& m : movs->value.GetArray()) {
        MovementData md;
        auto mn = m.IsObject() ? m.FindMember("name") : m.MemberEnd();
        if (!m.IsObject() || mn == m.MemberEnd() || !mn->value.IsString()) {
            error = "a movement without a name";
            return std::nullopt;
        }
        // Copied into a std::string because the parsed document ends with this call.
        md.name = mn->value.GetString();
        if (auto l = m.FindMember("loop"); l != m.MemberEnd()) {
            if (!l->value.IsBool()) {
                error = "movement \"" + md.name + "\": \"loop\" is not true or false";
                return std::nullopt;
            }
            md.loop = l->value.GetBool();
        }
        auto frames = m.FindMember("frames");
        // A missing blend stays 0 and passes.
        if (!number(m, "blend", md.blend) || md.blend < 0 || frames == m.MemberEnd() ||
            !frames->value.IsArray() || frames->value.Empty()) {
            error = "movement \"" + md.name + "\": bad blend or no frames";
            return std::nullopt;
        }
        for (const auto& f : frames->value.GetArray()) {
            ArmatureFrameData fd;
            auto img = f.IsObject() ? f.FindMember("image") : f.MemberEnd();
            float opacity = 255;
            // A missing duration keeps the default 0 and fails the test for above zero, which
            // makes that key required; the other numbers may be absent.
            bool ok = f.IsObject() && img != f.MemberEnd() && img->value.IsString() &&
                      number(f, "duration", fd.duration) && fd.duration > 0 && number(f, "scale", fd.scale) &&
                      number(f, "opacity", opacity) && number(f, "rotation", fd.rotation) &&
                      number(f, "x", fd.x) && number(f, "y", fd.y);
            if (!ok) {
                // Frames are counted from 0 here: two already accepted means a bad third one is
                // reported as frame 2.
                error = "movement \"" + md.name + "\": frame " + std::to_string(md.frames.size()) +
                        " needs an \"image\" and a \"duration\" > 0";
                return std::nullopt;
            }
            fd.image = img->value.GetString();
            // Limited first, then rounded: 300 becomes 255 and 127.6 becomes 128.
            fd.opacity = int(std::lround(std::fmin(std::fmax(opacity, 0.f), 255.f)));
            md.frames.push_back(std::move(fd));
        }
        data.movements.push_back(std::move(md));
    }
    return data;
}

}  // namespace sky
