// mixcheck [--seconds S] [--seed N] [--out FILE.wav]: plays a seeded battle with the --autoplay
// bot through the real mixer, on SDL's file-writing audio driver, and reports the levels.
//
// The game is stepped from the mixer's own callback: one 1/60 s frame per 735 mixed frames at
// 44.1 kHz, so the sound and the game never drift apart and every run gives the same file. The
// file is 32-bit float stereo at 44.1 kHz: what leaves the limiter. Before the limiter the tool
// counts the peak and the samples at or past full scale; it also reports how often the limiter
// acted and the integrated loudness (BS.1770). Exits 3 when the mix misses its targets.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "BaseDef.h"
#include "BattleState.h"
#include "Boss.h"
#include "HelloWorld.h"
#include "Loudness.h"
#include "VexData.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerModule.h"
#include "engine/platform/Autoplay.h"

namespace {

constexpr int kRate = 44100;
// The division is exact, so game time and sound time stay in step without any rounding to carry
// over.
constexpr int kFrameSamples = kRate / 60;  // 735

// Passes every request on and notes the ones that show what happened in the battle.
class Watch final : public sky::AudioBackend {
public:
    explicit Watch(std::unique_ptr<sky::AudioBackend> out) : out_(std::move(out)) {}
    // Number of play requests per file name, filled while the battle runs and read by main once
    // the recorder has finished.
    std::map<std::string, int> effects, music;

    void preloadMusic(const std::string& f, const std::string& p) override { out_->preloadMusic(f, p); }
    void playMusic(const std::string& f, const std::string& p, bool loop) override {
        ++music[f];
        out_->playMusic(f, p, loop);
    }
    void stopMusic() override { out_->stopMusic(); }
    void pauseMusic() override { out_->pauseMusic(); }
    void resumeMusic() override { out_->resumeMusic(); }
    void setMusicVolume(float v) override { out_->setMusicVolume(v); }
    bool musicStillPlaying() const override { return out_->musicStillPlaying(); }
    void preloadEffect(const std::string& f, const std::string& p) override { out_->preloadEffect(f, p); }
    void playEffect(const sky::EffectPlay& e) override {
        ++effects[e.file];
        out_->playEffect(e);
    }
    void pauseAllEffects() override { out_->pauseAllEffects(); }
    void resumeAllEffects() override { out_->resumeAllEffects(); }
    void setEffectsVolume(float v) override { out_->setEffectsVolume(v); }

private:
    std::unique_ptr<sky::AudioBackend> out_;
};

// Runs the game one frame at a time and counts what happens. A finished battle is followed at once
// by a new one, so the recording has action for its whole length.
struct Battle {
    int battles = 0, bossKills = 0, sprintFrames = 0;
    bool bossAlive = false;

    void start() {
        VexData* data = VexData::GetInstance();
        // Something to spend: the bot reaches for a nuke or a sprint when it is cornered.
        data->m_HeDanCount = std::max(data->m_HeDanCount, 3);
        // Tops the count up to 3 and leaves a larger one alone.
        data->m_ChongCiCount = std::max(data->m_ChongCiCount, 3);
        sky::Director* director = sky::Director::getInstance();
        sky::Scene* scene = HelloWorld::createScene();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        ++battles;
    }

    // The bot acts before the game steps, so its input counts in the same frame.
    void frame() {
        sky::Director* director = sky::Director::getInstance();
        if (const sky::AutoplayHook& hook = sky::getAutoplayHook())
            hook(static_cast<int>(director->getTotalFrames()));
        director->mainLoop(1.0f / 60.0f);
        VexData* data = VexData::GetInstance();
        const bool alive = data->m_Boss && data->m_Boss->alive();
        // A kill is the change from alive to not alive while the fight goes on. A boss that
        // disappears as the battle ends is not counted.
        if (bossAlive && !alive && data->m_GameState == GameState_Fight) ++bossKills;
        bossAlive = alive;
        // Counts frames, not sprints; main divides by 60 to print seconds.
        sprintFrames += data->m_IsChongCi ? 1 : 0;
        if (data->m_GameState == GameState_Over) start();
    }
};

// Listens to the mixer's output, drives the battle from it and keeps the limited samples. The
// callback does all the writing; main waits in wait() and reads the results only after that.
class Recorder final : public sky::MixTap {
public:
    // The length is in stereo frames, so twice as many floats are reserved, which avoids regrowing
    // the vector inside the callback.
    explicit Recorder(long frames) : wanted_(frames) { out_.reserve(static_cast<std::size_t>(frames) * 2); }

    void mixed(const float* before, const float* after, int frames, int limitedFrames) override {
        // Later callbacks leave at once, so the samples and counters stay still while main reads
        // them without a lock.
        if (finished_) return;
        for (int i = 0; i < frames && produced_ < wanted_; ++i, ++produced_) {
            // Steps are counted in recorded frames rather than callbacks, so the game keeps its
            // pace whatever buffer size arrives. Steps fall at frames 0, 735, 1470 and so on.
            if (produced_ % kFrameSamples == 0) {
                // The first battle starts here, inside the callback, so the game is started and
                // stepped in one place.
                if (produced_ == 0) battle.start();
                battle.frame();
            }
            for (int c = 0; c < 2; ++c) {
                // The two channels are interleaved: frame i has its left sample at 2 * i and its
                // right one after it.
                const float s = std::fabs(before[2 * i + c]);
                peak = std::max(peak, s);
                // 0.891 is about -1 dBFS, since 10^(-1/20) = 0.8913. Comparing with lastLoud lists
                // each second once, however many loud samples it has.
                if (s > 0.891f && second() != lastLoud) lastLoud = second(), loudSeconds.push_back(lastLoud);
                // Counts single samples, so a frame loud in both channels adds 2.
                clipped += s >= 1.0f ? 1 : 0;
                out_.push_back(after[2 * i + c]);
            }
        }
        limited += limitedFrames;
        callbacks += 1;
        bufferFrames = frames;
        if (produced_ >= wanted_) {
            // The flag is set under the lock because wait() tests it from another thread; without
            // it the wake-up could be missed.
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            done_.notify_all();
        }
    }

    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested again after each wake-up, and at once if recording has already
        // ended.
        done_.wait(lock, [&] { return finished_; });
    }

    const std::vector<float>& samples() const { return out_; }
    // Whole seconds recorded so far: frame 88200 is in second 2.
    long second() const { return produced_ / kRate; }

    Battle battle;
    float peak = 0.0f;
    long clipped = 0, limited = 0, callbacks = 0;
    int bufferFrames = 0;
    std::vector<long> loudSeconds;  // seconds in which the mix passed -1 dBFS before the limiter
    long lastLoud = -1;

private:
    long wanted_, produced_ = 0;
    std::vector<float> out_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

// Writes the 44 byte header and then the samples as they lie in memory. Numbers go out in the
// machine's own byte order, which fits WAV on little-endian machines.
bool writeFloatWav(const std::string& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 4);
    // The size field leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16);
    // Format 3 is float. A stereo frame takes 2 * 4 = 8 bytes, which gives the byte rate and the
    // block size.
    u16(3), u16(2), u32(kRate), u32(kRate * 8), u16(8), u16(32);  // IEEE float, stereo
    out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

// Full scale is 0 dB and 0.5 is about -6.02. Silence gives minus infinity, so it still compares as
// below any limit.
double dbfs(double v) { return v > 0 ? 20.0 * std::log10(v) : -INFINITY; }

}  // namespace

int main(int argc, char** argv) {
    double seconds = 180.0;
    long seed = 21;
    std::string outPath = "mix.wav";
    // Options come in pairs; an unknown key, or one without a value, falls through to the usage
    // text.
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        const bool valued = i + 1 < argc;
        if (valued && key == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (valued && key == "--seed")
            seed = std::atol(argv[i + 1]);
        else if (valued && key == "--out")
            outPath = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: mixcheck [--seconds S] [--seed N] [--out FILE.wav]\n");
            return 2;
        }
    }
    // Text that is not a number becomes 0 in atof and is refused here. Writing the test as a
    // negation also refuses NaN.
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "mixcheck: --seconds needs a number above 0\n");
        return 2;
    }
    // SDL's file-writing driver, as fast as the mix can be made; the tool keeps its own file.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The driver settings must be in the environment before the mixer opens the audio device
    // below.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    const std::filesystem::path profile = std::filesystem::temp_directory_path() / "skyrend-mixcheck";
    // Starts from an empty profile, so progress saved by an earlier run cannot change the battle.
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    sky::setLogSink([](sky::LogPriority p, const std::string& tag, const std::string& text) {
        if (p >= sky::LogPriority::Warn) std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
    });
    sky::KeyValueStore::setDirectory(profile.string());
    sky::FileUtils::getInstance()->setResourceRoot(SKYREND_MIX_RESOURCES);
    sky::Director* director = sky::Director::getInstance();
    director->setFrameSize(640.0f, 960.0f);
    director->setDesignResolutionSize(640.0f, 960.0f, sky::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60.0);
    loadBattleResources();
    // Must come before the mixer opens, because the recorder starts the battle on its first
    // callback.
    SeedRandom(seed);

    // The default 180 seconds make 7,938,000 frames, which is 10,800 game steps.
    Recorder recorder(static_cast<long>(seconds * kRate));
    sky::MixerSettings settings;
    settings.rate = kRate;
    // Asks for one game step per buffer; the report prints the size that really arrived.
    settings.bufferFrames = kFrameSamples;
    // The mixer gets a plain pointer, so the recorder has to outlive the open device.
    settings.tap = &recorder;
    auto mixer = sky::openMixerBackend(settings);
    if (!mixer) {
        std::fprintf(stderr, "mixcheck: no mixer\n");
        return 1;
    }
    auto watch = std::make_unique<Watch>(std::move(mixer));
    // The audio engine takes ownership on the next line. This pointer keeps the counters readable
    // until destroyInstance.
    Watch* seen = watch.get();
    sky::AudioEngine::getInstance()->useBackend(std::move(watch));
    // From here the game runs in the mixer's callback, and this thread sleeps until enough has
    // been recorded.
    recorder.wait();
    const auto& out = recorder.samples();
    const std::size_t frames = out.size() / 2;
    // Takes the number of stereo frames, not of floats, and measures what left the limiter.
    const double loudness = sfxgen::integratedLoudness(out.data(), frames, 2, kRate);
    float outPeak = 0.0f;
    for (float s : out) outPeak = std::max(outPeak, std::fabs(s));
    if (!writeFloatWav(outPath, out)) {
        std::fprintf(stderr, "mixcheck: cannot write %s\n", outPath.c_str());
        return 1;
    }
    // A file that was never played counts as 0.
    const auto count = [](const std::map<std::string, int>& m, const char* k) {
        auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    };
    std::printf("file: %s, 32-bit float stereo, %d Hz, %.1f s (after the limiter)\n", outPath.c_str(), kRate,
                static_cast<double>(frames) / kRate);
    std::printf(
        "stepping: one 1/60 s frame per %d mixed frames, from the mixer's callback (%d frames a buffer)\n",
        kFrameSamples, recorder.bufferFrames);
    // Nukes and boss music are told from how often their sound files were requested, so renaming
    // those files means changing the strings here.
    std::printf("battle: seed %ld, %d battle(s), boss kills %d, nukes %d, sprint %.1f s, boss music %d\n",
                seed, recorder.battle.battles, recorder.battle.bossKills, count(seen->effects, "boom2.mp3"),
                recorder.battle.sprintFrames / 60.0, count(seen->music, "Orbital Colossus_0.mp3"));
    std::printf("before the limiter: peak %.2f dBFS, clipped samples %ld of %zu\n", dbfs(recorder.peak),
                recorder.clipped, out.size());
    if (!recorder.loudSeconds.empty()) {
        std::printf("seconds past -1 dBFS before the limiter:");
        for (long s : recorder.loudSeconds) std::printf(" %ld", s);
        std::printf("\n");
    }
    // The floor of 1 avoids dividing by zero when the run was too short to record a frame.
    std::printf("limiter acted: %.4f %% of the time\n",
                100.0 * recorder.limited / std::max<std::size_t>(frames, 1));
    std::printf("after the limiter: peak %.2f dBFS, integrated loudness %.1f LUFS\n", dbfs(outPeak),
                loudness);
    const double limitedShare = static_cast<double>(recorder.limited) / std::max<std::size_t>(frames, 1);
    // The peak is compared unrounded, so a value printed as -1.00 can still miss. The limiter's
    // share is a fraction: in 180 seconds it must act on fewer than 7,938 frames. Loudness is
    // reported but not judged.
    const bool met = recorder.clipped == 0 && dbfs(recorder.peak) <= -1.0 && limitedShare < 0.001;
    std::printf("targets (0 clipped, peak <= -1 dBFS before the limiter, limiter < 0.1 %%): %s\n",
                met ? "met" : "MISSED");
    // Closing the device stops the callback before the game goes away.
    sky::AudioEngine::destroyInstance();
    // The result is also the exit code: 3 tells a missed target from a failure to run, which gives
    // 1, and from bad arguments, which give 2.
    return met ? 0 : 3;
}
