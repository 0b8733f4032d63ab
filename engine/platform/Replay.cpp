#include "engine/platform/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sky {
namespace {

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool toInt(const std::string& s, int& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Returns the reason a line is bad, or empty.
std::string parseLine(const std::vector<std::string>& w, ReplayEvent& e)
{
    if (!toInt(w[0], e.frame) || e.frame < 0)
        return "expected a frame number >= 0, got '" + w[0] + "'";
    if (w.size() < 2)
        return "missing the event after the frame number";
    const std::string& verb = w[1];
    if (verb == "down" || verb == "move" || verb == "up") {
        e.type = verb == "down" ? ReplayEvent::Type::Down : verb == "move" ? ReplayEvent::Type::Move : ReplayEvent::Type::Up;
        if (w.size() != 4)
            return "'" + verb + "' needs X and Y";
        if (!toFloat(w[2], e.x) || !toFloat(w[3], e.y))
            return "bad coordinates '" + w[2] + " " + w[3] + "'";
        return {};
    }
    if (verb == "key") {
        if (w.size() != 3 || w[2] != "back")
            return "only 'key back' is known";
        e.type = ReplayEvent::Type::KeyBack;
        return {};
    }
    if (verb == "dialog") {
        if (w.size() != 3 || (w[2] != "confirm" && w[2] != "cancel"))
            return "'dialog' needs 'confirm' or 'cancel'";
        e.type = w[2] == "confirm" ? ReplayEvent::Type::DialogConfirm : ReplayEvent::Type::DialogCancel;
        return {};
    }
    return "unknown event '" + verb + "'";
}

std::string formatFloat(float v)
{
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

}  // namespace

ReplayParseResult parseReplay(const std::string& text)
{
    ReplayParseResult result;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto words = splitWords(line);
        if (words.empty())
            continue;
        ReplayEvent e;
        e.line = number;
        if (std::string why = parseLine(words, e); !why.empty()) {
            result.error = "line " + std::to_string(number) + ": " + why;
            result.events.clear();
            return result;
        }
        result.events.push_back(e);
    }
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
    return result;
}

ReplayParseResult loadReplay(const std::string& path)
{
    // Far above any recording (ten hours of drags are a few tens of megabytes), far below what
    // a device or a wrong path would feed without end.
    constexpr std::size_t kMaxBytes = 64u << 20;
    constexpr std::size_t kMaxLine = 4096;
    ReplayParseResult r;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        r.error = "the replay file '" + path + "' is a directory";
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.error = "cannot open the replay file '" + path + "'";
        return r;
    }
    std::string text;
    char chunk[1 << 16];
    while (text.size() <= kMaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        r.error = "the replay file '" + path + "' is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return r;
    }
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > kMaxLine) {
            r.error = "line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLine) + " characters";
            return r;
        }
        start = end + 1;
    }
    return parseReplay(text);
}

std::string formatReplayEvent(const ReplayEvent& e)
{
    std::string frame = std::to_string(e.frame);
    switch (e.type) {
    case ReplayEvent::Type::Down: return frame + " down " + formatFloat(e.x) + " " + formatFloat(e.y);
    case ReplayEvent::Type::Move: return frame + " move " + formatFloat(e.x) + " " + formatFloat(e.y);
    case ReplayEvent::Type::Up: return frame + " up " + formatFloat(e.x) + " " + formatFloat(e.y);
    case ReplayEvent::Type::KeyBack: return frame + " key back";
    case ReplayEvent::Type::DialogConfirm: return frame + " dialog confirm";
    case ReplayEvent::Type::DialogCancel: return frame + " dialog cancel";
    }
    return frame;
}

std::vector<ReplayEvent> ReplayCursor::take(int frame)
{
    std::vector<ReplayEvent> out;
    while (next_ < events_.size() && events_[next_].frame <= frame)
        out.push_back(events_[next_++]);
    return out;
}

ReplayWriter::~ReplayWriter() { close(); }

bool ReplayWriter::open(const std::string& path)
{
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (file_)
        std::fputs("# Skyrend input recording: FRAME down|move|up X Y, FRAME key back\n", file_);
    return file_ != nullptr;
}

void ReplayWriter::write(const ReplayEvent& event)
{
    if (!file_)
        return;
    std::fprintf(file_, "%s\n", formatReplayEvent(event).c_str());
    std::fflush(file_);
}

void ReplayWriter::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

}  // namespace sky
