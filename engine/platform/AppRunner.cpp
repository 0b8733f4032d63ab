/*
 * Takes a run from command line to exit status. Options are parsed and merged with a replay, the
 * engine is configured, the host opens, the application launches and the host loops over the frame
 * driver. Problems after the host has opened are collected in the driver rather than returned at
 * once, so the state dump, the teardown and the final report still happen. The order matters: seed
 * and resources are settled before launch, and the dump is written before the engine is destroyed.
 */
#include "engine/platform/AppRunner.h"

#include <sys/time.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/SceneRegistry.h"
#include "engine/platform/Autoplay.h"
#include "engine/platform/DemoScene.h"
#include "engine/platform/FrameDriver.h"
#include "engine/platform/Host.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/ResourceSearch.h"
#include "engine/platform/SdlLifetime.h"
#include "engine/platform/StateDumpFile.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/TextureCache.h"

namespace sky {
namespace {

// Both paths are empty until setBuildTree is called, which has to happen before runApplication
// looks for the resources.
BuildTree& buildTree() {
    static BuildTree tree;
    return tree;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "skyrend: %s\n", reason.c_str());
    return 1;
}

std::string resourceRoot(const RunOptions& options) {
    return findResourceRoot(options.resources, programDirectory(), buildTree());
}

void configureEngine(const RunOptions& options) {
    std::string root = resourceRoot(options);
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing. A missing folder only warns,
    // so a scene that needs no files can still run.
    if (!std::filesystem::is_directory(root, ec))
        log(LogPriority::Warn, "host", "resource folder '%s' not found; pictures and sounds will be missing",
            root.c_str());
    FileUtils::getInstance()->setResourceRoot(root);
    if (!options.profileDir.empty()) {
        std::filesystem::create_directories(options.profileDir, ec);
        KeyValueStore::setDirectory(options.profileDir);
    }
    setAutoplayEnabled(options.autoplay);
    // Engine assertions are counted and reported at the end instead of aborting the process.
    setAssertHandler([](const char*, const char*, int) {});
    Director::getInstance()->setTextureCache(TextureCache::getInstance());
    // The first frame comes before any background work; the host resumes it after that frame.
    TextureCache::getInstance()->holdDecoding();
    registerDemoScene();
}

// Returns an empty string on success, else the reason, which the caller adds to the run's errors.
std::string startScene(const std::string& name) {
    auto factory = SceneRegistry::find(name);
    if (!factory) {
        std::string known;
        // The separator goes before each name but the first, giving "a, b, c".
        for (const auto& n : SceneRegistry::names()) known += (known.empty() ? "" : ", ") + n;
        return "unknown scene '" + name + "' (known: " + known + ")";
    }
    Scene* scene = factory();
    if (!scene) return "the scene '" + name + "' could not be created";
    Director::getInstance()->runWithScene(scene);
    return {};
}

// A recording must hold the seed it ran with: when none was given, take one the way the game
// would (the time of day in milliseconds, 32 bits).
uint32_t pickSeed() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // The product is formed in 64 bits and then cut to the low 32; 5 s and 250000 microseconds
    // give 5250.
    return static_cast<uint32_t>(static_cast<long long>(now.tv_sec) * 1000 + now.tv_usec / 1000);
}

// Serves both the failed open and the normal end. The state dump reads the live engine, so it has
// to come before this.
void shutDownEngine() {
    Director::destroyInstance();
    TextureCache::destroyInstance();
    AudioEngine::destroyInstance();
    HostBridge::reset();
    setAutoplayHook(nullptr);
    setAssertHandler(nullptr);
}

}  // namespace

void setBuildTree(const std::string& programDir, const std::string& resources) {
    buildTree() = {programDir, resources};
}

int runApplication(Application& app, int argc, char** argv) {
    auto parsed = parseRunOptions(argc, argv);
    if (!parsed.ok()) return fail(parsed.error);
    RunOptions& options = parsed.options;
    if (options.help) {
        std::fputs(runOptionsHelp(argc > 0 ? argv[0] : "skyrend").c_str(), stdout);
        return 0;
    }
    if (options.logLevel) setStderrLevel(*options.logLevel);
    ReplayParseResult replay;
    if (!options.replay.empty()) {
        replay = loadReplay(options.replay);
        if (!replay.ok()) return fail("replay '" + options.replay + "': " + replay.error);
        // The command line wins over what the recording says.
        if (replay.seed && options.seed && *replay.seed != *options.seed)
            log(LogPriority::Warn, "host", "--seed %u replaces the replay's seed %u", *options.seed,
                *replay.seed);
        // The recording's seed and scene only fill gaps left by the command line, while autoplay
        // is on if either side asks for it.
        if (!options.seed) options.seed = replay.seed;
        if (options.scene.empty()) options.scene = replay.scene;
        options.autoplay = options.autoplay || replay.autoplay;
    }
    // Checked after the merge, so recording a replay that has a seed keeps that seed and picks no
    // new one.
    if (!options.record.empty() && !options.seed) {
        options.seed = pickSeed();
        log(LogPriority::Info, "host", "recording with the seed %u", *options.seed);
    }
    // Set before the application launches, so that the override is in place when the game first
    // asks for a seed.
    if (options.seed) Application::setSeedOverride(static_cast<long>(*options.seed));
    // Declared before the driver, which keeps a pointer to it, and so destroyed after it.
    ReplayWriter recorder;
    // Opened after the merge, so the file gets the seed, scene and autoplay setting the run really
    // uses.
    if (!options.record.empty() &&
        !recorder.open(options.record, options.seed, options.scene, options.autoplay))
        return fail("cannot create the record file '" + options.record + "'");

    configureEngine(options);
    std::unique_ptr<Host> host = options.headless ? makeHeadlessHost() : makeDesktopHost();
    // The events and checks are moved out of the replay, so it must not be read for them below.
    FrameDriver driver(options, std::move(replay.events));
    driver.setChecks(std::move(replay.checks));
    if (recorder.isOpen()) driver.setRecorder(&recorder);
    std::string error;
    // The engine is already configured here, so a failed open has to undo that as well as close
    // the host.
    if (!host->open(options, error)) {
        host->close();
        shutDownEngine();
        quitSdl();
        return fail(error);
    }
    driver.dialog().install();

    // The counter runs for the whole process; this baseline leaves out assertions from before the
    // launch. With 2 before and 5 at the end, 3 are reported.
    unsigned assertsBefore = assertionCount();
    if (!app.applicationDidFinishLaunching())
        driver.addError("the application failed to launch");
    else {
        host->ensureView();
        if (!options.scene.empty())
            if (std::string why = startScene(options.scene); !why.empty()) driver.addError(why);
    }
    // Launch errors skip the loop in both modes. A failed assertion skips it only when headless; a
    // windowed run carries on and reports the count afterwards.
    if (driver.errors().empty() && (!options.headless || assertionCount() == assertsBefore))
        host->loop(driver);
    else if (assertionCount() != assertsBefore)
        driver.addError("an engine assertion failed during launch (see the log above)");

    if (!options.dumpState.empty() && !writeStateDump(options.dumpState, driver.frame(), error))
        driver.addError(error);
    driver.reportMissedScreenshots();
    if (!options.headless && assertionCount() != assertsBefore)
        driver.addError(std::to_string(assertionCount() - assertsBefore) +
                        " engine assertion(s) failed (see the log)");
    driver.dialog().uninstall();
    shutDownEngine();
    host->close();
    quitSdl();

    // Printed before the signal is passed on, since that may end the process.
    for (const auto& e : driver.errors()) std::fprintf(stderr, "skyrend: %s\n", e.c_str());
    // Stopped by a signal: everything is saved, so end by it (a shell sees the run was stopped).
    StopSignals::passOn();
    return driver.errors().empty() ? 0 : 1;
}

}  // namespace sky
