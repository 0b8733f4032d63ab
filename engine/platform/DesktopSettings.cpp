/*
 * Keeps the desktop window's settings in a small JSON file and works out where the window opens.
 * Loading accepts a file whole or not at all: one bad value makes loadDesktopSettings() return the
 * defaults. Saving writes a temporary file beside the target and renames it over the old one.
 * placeWindow() touches neither file nor screen; it weighs the requested size, the remembered
 * window and the usable area it is given.
 */
#include "engine/platform/DesktopSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace sky {
namespace {

// Reads the file; the reason it is unusable in `why`.
std::optional<DesktopSettings> parse(const std::string& text, std::string& why) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Starts from the defaults, so a missing member keeps its default, while one of the wrong type
    // rejects the file.
    DesktopSettings s;
    if (auto it = doc.FindMember("window"); it != doc.MemberEnd()) {
        const auto& w = it->value;
        WindowRect r;
        // The two arrays run in parallel: names[i] is read into *fields[i], so their order must
        // match.
        int* fields[] = {&r.x, &r.y, &r.w, &r.h};
        const char* names[] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i) {
            if (!w.IsObject() || !w.HasMember(names[i]) || !w[names[i]].IsInt()) {
                why = std::string("'window' needs whole numbers x, y, width and height");
                return std::nullopt;
            }
            *fields[i] = w[names[i]].GetInt();
        }
        if (r.w < 1 || r.h < 1 || r.w > 16384 || r.h > 16384) {
            why = "the window size is out of range";
            return std::nullopt;
        }
        s.window = r;
    }
    for (auto [name, field] :
         {std::pair{"fullscreen", &s.fullscreen}, std::pair{"pauseOnFocusLoss", &s.pauseOnFocusLoss}}) {
        auto it = doc.FindMember(name);
        if (it == doc.MemberEnd()) continue;
        if (!it->value.IsBool()) {
            why = std::string("'") + name + "' needs true or false";
            return std::nullopt;
        }
        *field = it->value.GetBool();
    }
    return s;
}

}  // namespace

// An empty variable counts as unset. With only HOME=/home/me the result is
// /home/me/.config/skyrend/desktop.json; with neither variable it is empty, and the host then
// skips loading and saving.
std::string desktopSettingsPath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/skyrend/desktop.json";
}

DesktopSettings loadDesktopSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, as on a first run, gives the defaults without a warning.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto s = parse(text.str(), why)) return *s;
    log(LogPriority::Warn, "host", "desktop settings '%s' ignored (%s); using the defaults", path.c_str(),
        why.c_str());
    return {};
}

bool saveDesktopSettings(const std::string& path, const DesktopSettings& s) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    if (s.window) {
        w.Key("window");
        w.StartObject();
        w.Key("x"), w.Int(s.window->x);
        w.Key("y"), w.Int(s.window->y);
        w.Key("width"), w.Int(s.window->w);
        w.Key("height"), w.Int(s.window->h);
        w.EndObject();
    }
    w.Key("fullscreen"), w.Bool(s.fullscreen);
    w.Key("pauseOnFocusLoss"), w.Bool(s.pauseOnFocusLoss);
    w.EndObject();

    std::error_code ec;
    std::filesystem::path file(path);
    // The error code is not read here: if the directory is missing, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename, so buffered text reaches the file
        // first.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << buffer.GetString() << "\n";
        if (!out) {
            log(LogPriority::Warn, "host", "cannot write the desktop settings '%s'", temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log(LogPriority::Warn, "host", "cannot write the desktop settings '%s': %s", path.c_str(),
            ec.message().c_str());
        // Comes after the log call because remove() overwrites ec, and with it the reason for the
        // failed rename.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

WindowRect placeWindow(int requestedW, int requestedH, const std::optional<WindowRect>& usable,
                       const DesktopSettings& settings, bool sizeFromCommandLine) {
    // A place of -1, -1 tells the host to let SDL centre the window.
    WindowRect r{-1, -1, std::max(requestedW, 1), std::max(requestedH, 1)};
    if (sizeFromCommandLine || !usable || usable->w < 1 || usable->h < 1)
        return r;  // a size asked for on the command line is taken as it is
    if (settings.window && usable->contains(*settings.window)) return *settings.window;
    if (settings.window && settings.window->w <= usable->w && settings.window->h <= usable->h) {
        r.w = settings.window->w;  // the screen changed: the size still fits, the place does not
        r.h = settings.window->h;
    }
    // With a usable area of 1280 x 720 a 533 x 800 request becomes 480 x 720. In 400 x 900 the
    // width is the limit: the height is min(900, 600) = 600 and the width 400.
    if (r.w > usable->w || r.h > usable->h) {
        // The largest 2:3 (portrait) size inside the usable area.
        r.h = std::min(usable->h, usable->w * 3 / 2);
        r.w = r.h * 2 / 3;
    }
    // Centres inside the usable area, whose origin need not be 0, 0: 480 wide in 1280 leaves 400
    // on each side of it.
    r.x = usable->x + (usable->w - r.w) / 2;
    r.y = usable->y + (usable->h - r.h) / 2;
    return r;
}

}  // namespace sky
