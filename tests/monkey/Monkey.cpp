// The monkey: random touches, drags, back keys and exit-dialog refusals thrown at the real game
// through the headless host, drawn. It fails (exit status 1) on an engine assertion, a number
// that is not finite in the state dump (checked every few frames, not only at the end), or a
// frame that has not completed after 10 s; a sanitizer report ends it on its own.
//
//   skyrend_monkey --seed N --frames F [--scene NAME] [--no-render]
//
// The input is written to monkey-<scene>-<seed>/input.txt first; a failing seed reruns exactly
// with the same arguments, or in the plain binary with the command printed on failure.

#include <cxxabi.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/StateDump.h"
#include "engine/core/TreeDump.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Autoplay.h"
#include "engine/platform/Replay.h"

namespace {

using sky::ReplayEvent;
using Clock = std::chrono::steady_clock;

constexpr int kStateCheckEvery = 30;
constexpr auto kFrameLimit = std::chrono::seconds(10);
// Slightly larger than the 640 x 960 design area: presses outside it must be ignored.
constexpr float kMinX = -20, kMaxX = 660, kMinY = -20, kMaxY = 980;

struct Options {
    unsigned seed = 1;
    int frames = 3000;
    std::string scene;  // empty: the game's own start (loading, then menu)
    bool noRender = false;
};

// Input for `frames` frames. A press is always released before the next one, so every drag is
// a whole gesture; the exit dialog is only ever refused.
std::vector<ReplayEvent> makeInput(unsigned seed, int frames) {
    std::mt19937 rng(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<ReplayEvent> out;
    auto add = [&](int frame, ReplayEvent::Type type, float x = 0, float y = 0) {
        out.push_back({frame, type, x, y, 0});
    };

    int f = 1;
    while (f < frames) {
        int pick = between(0, 99);
        if (pick < 40) {  // tap, sometimes held for a while
            float x = uniform(kMinX, kMaxX), y = uniform(kMinY, kMaxY);
            add(f, ReplayEvent::Type::Down, x, y);
            f += between(0, 1) ? 0 : between(1, 20);
            add(f, ReplayEvent::Type::Up, x, y);
        } else if (pick < 72) {  // drag: slow sweeps and jumps far larger than a finger makes
            float x = uniform(kMinX, kMaxX), y = uniform(kMinY, kMaxY);
            add(f, ReplayEvent::Type::Down, x, y);
            float reach = between(0, 2) == 0 ? 600.f : 40.f;
            // A fast screen reports several moves a frame.
            int perFrame = between(0, 2) == 0 ? between(2, 6) : 1;
            for (int n = between(3, 90); n > 0 && f < frames; --n) {
                f += n % perFrame == 0 ? 1 : 0;
                x += uniform(-reach, reach);
                y += uniform(-reach, reach);
                add(f, ReplayEvent::Type::Move, x, y);
            }
            add(f, ReplayEvent::Type::Up, x, y);
        } else if (pick < 82) {  // back, and mostly refuse the exit dialog should it open
            add(f, ReplayEvent::Type::KeyBack);
            if (between(0, 9) < 7) add(f + between(0, 60), ReplayEvent::Type::DialogCancel);
        } else if (pick < 85) {  // a refusal with no dialog open
            add(f, ReplayEvent::Type::DialogCancel);
        } else {  // hands off: let a battle run on, the bot-less plane get shot down
            f += between(30, 300);
        }
        f += between(0, 25);
    }
    return out;
}

// The JSON path of the first number that is not finite, or empty.
std::string findNonFinite(const rapidjson::Value& v, const std::string& path) {
    if (v.IsDouble() && !std::isfinite(v.GetDouble())) return path + " = " + std::to_string(v.GetDouble());
    if (v.IsObject()) {
        for (const auto& m : v.GetObject())
            if (auto found = findNonFinite(m.value, path + "." + m.name.GetString()); !found.empty())
                return found;
    } else if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            if (auto found = findNonFinite(v[i], path + "[" + std::to_string(i) + "]"); !found.empty())
                return found;
    }
    return {};
}

// The same tree and game fields as --dump-state.
std::string nonFiniteInState() {
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& alloc = doc.GetAllocator();
    doc.AddMember("tree", sky::dumpTree(sky::Director::getInstance()->getRunningScene(), alloc), alloc);
    rapidjson::Value game(rapidjson::kObjectType);
    sky::StateDump::fillGame(game, alloc);
    doc.AddMember("game", game, alloc);
    return findNonFinite(doc, "");
}

// The game's classes in the top two levels under the running scene: what the run went through.
void noteLayers(const sky::Node* node, int depth, std::set<std::string>& seen) {
    for (sky::Node* child : node->getChildren()) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*child).name(), nullptr, nullptr, &status);
        if (name && std::string(name).rfind("sky::", 0) != 0) seen.insert(name);
        std::free(name);
        if (depth < 2) noteLayers(child, depth + 1, seen);
    }
}

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--seed" && more)
            o.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--frames" && more)
            o.frames = std::atoi(argv[++i]);
        else if (a == "--scene" && more)
            o.scene = argv[++i];
        else if (a == "--no-render")
            o.noRender = true;
        else
            return false;
    }
    return o.frames > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s --seed N --frames F [--scene NAME] [--no-render]\n", argv[0]);
        return 2;
    }
    const std::string name =
        "monkey-" + (o.scene.empty() ? std::string("start") : o.scene) + "-" + std::to_string(o.seed);
    std::filesystem::remove_all(name);
    std::filesystem::create_directories(name + "/profile");
    const std::string input = name + "/input.txt";
    {
        std::ofstream script(input);
        for (const ReplayEvent& e : makeInput(o.seed, o.frames)) script << sky::formatReplayEvent(e) << '\n';
    }

    std::vector<std::string> args = {"skyrend",       "--headless",
                                     "--seed",        std::to_string(o.seed),
                                     "--frames",      std::to_string(o.frames),
                                     "--replay",      input,
                                     "--profile-dir", name + "/profile",
                                     "--dump-state",  name + "/state.json"};
    if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
    if (o.noRender) args.push_back("--no-render");
    // The plain binary replays it from a profile folder of its own; the monkey's is not fresh.
    std::string repro;
    for (const auto& a : args)
        repro += (repro.empty() ? "" : " ") + (a == name + "/profile" ? name + "/replay-profile" : a);
#ifdef SKYREND_MONKEY_RESOURCES
    // In-process the program folder is the test's, so the build's Resources are named outright.
    args.insert(args.end(), {"--resources", SKYREND_MONKEY_RESOURCES});
#endif
    // The hook runs only under --autoplay; here it stands in for the game's bot (the plane is
    // flown by the random input) to time the frames and look at the state between them.
    args.insert(args.begin() + 2, "--autoplay");

    std::atomic<int> beat{-1};
    std::atomic<bool> done{false};
    std::string badState;
    std::set<std::string> seen;
    sky::setAutoplayHook([&](int frame) {
        beat.store(frame);
        if (frame % kStateCheckEvery != 0 || !badState.empty()) return;
        if (const sky::Scene* scene = sky::Director::getInstance()->getRunningScene())
            noteLayers(scene, 1, seen);
        if (std::string where = nonFiniteInState(); !where.empty()) {
            badState = "a number that is not finite in the state before frame " + std::to_string(frame) +
                       ": " + where;
            sky::Director::getInstance()->end();
        }
    });
    std::thread watchdog([&] {
        int last = beat.load();
        auto since = Clock::now();
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (int now = beat.load(); now != last) {
                last = now;
                since = Clock::now();
            } else if (Clock::now() - since > kFrameLimit) {
                // The hook runs before a frame's input: `last` is the frame that is stuck.
                std::fprintf(stderr, "%s: %s has not completed after 10 s\nreproduce: %s\n", name.c_str(),
                             last < 0 ? "the launch" : ("frame " + std::to_string(last)).c_str(),
                             repro.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    });

    std::vector<char*> argvOut;
    for (auto& a : args) argvOut.push_back(a.data());
    int status;
    {
        std::unique_ptr<sky::Application> app(skyrendCreateApplication());
        status = sky::runApplication(*app, int(argvOut.size()), argvOut.data());
    }
    done.store(true);
    watchdog.join();

    if (!badState.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), badState.c_str());
        status = 1;
    }
    if (status != 0) {
        std::fprintf(stderr, "%s failed\nreproduce: %s\n", name.c_str(), repro.c_str());
        return 1;
    }
    std::string through;
    for (const auto& layer : seen) through += " " + layer;
    std::printf("%s: %d frames, no fault; went through%s\n", name.c_str(), o.frames, through.c_str());
    return 0;
}
