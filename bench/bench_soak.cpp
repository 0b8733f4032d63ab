// Soak: the real game, headless and drawn, flown by the --autoplay bot for 70 minutes of game
// time (a new battle starts a few seconds after each one ends). Resident memory is sampled every
// game minute; after 10 minutes of warm-up, its least-squares slope is the figure, target
// <= 1 MB per game hour. Profile saves (the profile file replaced or rewritten) are counted
// beside it, per game hour. One run of about 20 real minutes; --no-render skips drawing,
// --quick (1 + 2 minutes) only checks that it runs.

#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BattleState.h"
#include "HelloWorld.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Autoplay.h"

namespace {

// Game time counts 60 frames to a second, whatever the real speed of the run.
constexpr int kFramesPerMinute = 60 * 60;
// Not constant, because --quick shortens both spans before the benchmark starts.
int warmUpMinutes = 10;
int measuredMinutes = 60;
constexpr int kRestartAfterFrames = 3 * 60;  // the game-over panel stays up this long
constexpr double kTargetMBPerHour = 1.0;

bool noRender = false;

struct Sample {
    double hours;
    double mb;
};

// The second field of statm is the resident size in pages: 10,240 pages of 4,096 bytes make 40 MB.
// A file that cannot be opened or parsed gives 0.
double residentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Least squares in MB per hour. For (0 h, 40 MB) and (1 h, 41 MB) the denominator is 2 * 1 - 1 = 1
// and the slope 82 - 81 = 1. The denominator is zero when there are no samples or all share one
// time, and the slope is then 0.
double slope(const std::vector<Sample>& s) {
    double n = double(s.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& p : s) {
        sx += p.hours;
        sy += p.mb;
        sxx += p.hours * p.hours;
        sxy += p.hours * p.mb;
    }
    double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

// Saves of profile.json in `dir`: written in place, or a finished temporary file moved onto it.
class SaveCounter {
public:
    // Watches the folder, not the file, because a rename puts a new file under the name.
    // Non-blocking mode lets count() return once the queue is empty. fd_ must stay declared before
    // watch_, whose initializer uses it.
    explicit SaveCounter(const std::string& dir)
        : fd_(inotify_init1(IN_NONBLOCK)),
          watch_(inotify_add_watch(fd_, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO)) {}
    ~SaveCounter() { close(fd_); }
    bool ok() const { return fd_ >= 0 && watch_ >= 0; }
    // A running total: events wait in the kernel between calls, and each call drains them and adds
    // to saves_. Callers take differences to count a span.
    int count() {
        // Events are read in place through a cast pointer, so the buffer needs their alignment.
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len && std::strcmp(e->name, "profile.json") == 0) ++saves_;
                // Events vary in size, and len covers the name with its padding. "profile.json"
                // takes 16 bytes with padding, so the step is 16 + 16 = 32.
                p += sizeof(inotify_event) + e->len;
            }
        return saves_;
    }

private:
    int fd_;
    int watch_;
    int saves_ = 0;
};

void BM_SoakBot(benchmark::State& state) {
    char tmpl[] = "/tmp/skyrend-bench-soak-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        state.SkipWithError("cannot make a profile folder");
        return;
    }
    const std::string profile = std::string(dir) + "/profile";
    std::filesystem::create_directories(profile);
    // Created after the folder exists, since a watch on a missing path fails.
    SaveCounter saves(profile);
    if (!saves.ok()) {
        state.SkipWithError("cannot watch the profile folder");
        return;
    }
    sky::setLogSink([](sky::LogPriority, const std::string&, const std::string&) {});

    // 70 minutes make 252,000 frames.
    const int frames = (warmUpMinutes + measuredMinutes) * kFramesPerMinute;
    std::vector<std::string> args = {"skyrend",
                                     "--headless",
                                     "--autoplay",
                                     "--scene",
                                     "battle",
                                     "--seed",
                                     "5",
                                     "--frames",
                                     std::to_string(frames),
                                     "--profile-dir",
                                     profile,
                                     "--resources",
                                     SKYREND_BENCH_RESOURCES};
    if (noRender) args.push_back("--no-render");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change after this, and the
    // optional flag is added above.
    for (auto& a : args) argv.push_back(a.data());

    std::vector<Sample> samples;
    int savesAtWarmUp = 0, battles = 1, overSince = -1, status = 0;
    for (auto _ : state) {
        // The hook already installed is kept and called at the end of the new one, so sampling and
        // restarts are added to the bot's play. The new hook captures locals by reference and
        // relies on them throughout the run.
        sky::AutoplayHook bot = sky::getAutoplayHook();
        sky::setAutoplayHook([&](int frame) {
            // The headless host records every sound request for its tests, a list that grows
            // all game long; the soak measures the game, which plays into a device.
            if (frame == 0) sky::AudioEngine::getInstance()->useNullBackend();
            if (frame % kFramesPerMinute == 0) {
                int minute = frame / kFramesPerMinute;
                // Saves up to here belong to the warm-up and are subtracted after the run.
                if (minute == warmUpMinutes) savesAtWarmUp = saves.count();
                if (minute >= warmUpMinutes)
                    samples.push_back({double(frame) / (60.0 * kFramesPerMinute), residentMB()});
            }
            // overSince is -1 while a battle is on and otherwise holds the frame at which it was
            // first seen over. Over at frame 5,000 means a restart at 5,180. The test for equality
            // fires once, even if the state still reads as over for some frames afterwards.
            if (VexData::GetInstance()->m_GameState != GameState_Over) {
                overSince = -1;
            } else if (overSince < 0) {
                overSince = frame;
            } else if (frame - overSince == kRestartAfterFrames) {
                // Loaded before the scene is created, the same order the battle setup uses.
                loadBattleResources();
                sky::Director::getInstance()->replaceScene(HelloWorld::createScene());
                ++battles;
            }
            if (bot) bot(frame);
        });
        std::unique_ptr<sky::Application> app(skyrendCreateApplication());
        status = sky::runApplication(*app, int(argv.size()), argv.data());
    }
    // Drains the last events before the folder is deleted.
    int measuredSaves = saves.count() - savesAtWarmUp;
    std::filesystem::remove_all(dir);
    // A slope needs two points, so a run that ended too early counts as failed.
    if (status != 0 || samples.size() < 2) {
        state.SkipWithError("the game run failed");
        return;
    }
    // Scales the count to an hour: with --quick, two measured minutes make one save read as 30 per
    // hour.
    double measuredHours = measuredMinutes / 60.0;
    state.counters["rss_MB_per_h"] = slope(samples);
    state.counters["rss_start_MB"] = samples.front().mb;
    state.counters["rss_end_MB"] = samples.back().mb;
    state.counters["saves_per_h"] = measuredSaves / measuredHours;
    state.counters["battles"] = battles;
}

class SoakReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // An errored run is never kept, so last_ then has no counters and Finalize prints no
        // summary.
        for (const Run& r : runs)
            if (!r.error_occurred) last_ = r;
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (last_.counters.empty()) return;
        // at() throws for an unknown name, so these names must match the counters BM_SoakBot sets.
        // It sets all five together or none.
        auto c = [&](const char* k) { return double(last_.counters.at(k)); };
        std::printf("\nsoak, %s, %d game minutes (%d of warm-up), %.0f battles\n",
                    noRender ? "not drawn" : "drawn", warmUpMinutes + measuredMinutes, warmUpMinutes,
                    c("battles"));
        std::printf(
            "  resident memory slope after warm-up  %+.3f MB per game hour (target <= %.2f)  [%.1f -> %.1f "
            "MB]\n",
            c("rss_MB_per_h"), kTargetMBPerHour, c("rss_start_MB"), c("rss_end_MB"));
        std::printf("  profile saves                        %.0f per game hour\n", c("saves_per_h"));
    }

private:
    Run last_;
};

}  // namespace

// One iteration is a whole game run, so the library must not choose the count itself.
BENCHMARK(BM_SoakBot)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
    std::vector<char*> rest;
    // Takes out the two flags handled here and leaves the rest, program name included, for the
    // library to parse.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-render") == 0)
            noRender = true;
        else if (std::strcmp(argv[i], "--quick") == 0)
            warmUpMinutes = 1, measuredMinutes = 2;
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    SoakReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
