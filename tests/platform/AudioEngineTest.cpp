/*
 * Drives the audio engine singleton through its public calls and checks what reaches the backend
 * behind it: which requests are recorded, which file path an effect resolves to, and what is
 * logged. A fixture gives each test a scratch resource folder and a recording backend, and a test
 * that needs another backend swaps it in before playing anything. Log lines are captured by a
 * scoped sink, which has to exist before the call whose messages are counted. The later tests open
 * SDL with a driver chosen through the environment and load the mixer module from bad paths,
 * expecting silence and a single log line rather than a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

using sky::AudioEngine;
using sky::AudioRequest;
using Kind = sky::AudioRequest::Kind;

// Captures log lines for the life of a test.
struct LogCapture {
    std::vector<std::string> lines;
    // The sink holds `this`, so the object must stay where it was built, and the destructor has to
    // clear the sink before `lines` goes away. Clearing does not bring back an earlier sink, so
    // two captures must not overlap.
    LogCapture() {
        sky::setLogSink([this](sky::LogPriority, const std::string& tag, const std::string& text) {
            lines.push_back(tag + ": " + text);
        });
    }
    ~LogCapture() { sky::setLogSink(nullptr); }
    // Counts lines, not occurrences: a line naming the file twice adds one. The tag is part of the
    // searched text.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the same path, which is why TearDown empties it.
        dir_ = std::filesystem::temp_directory_path() / ("sky_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        sky::FileUtils::getInstance()->setResourceRoot(dir_.string());
        audio()->useRecordingBackend();
    }
    void TearDown() override {
        // The engine goes before its files do, and the next test's getInstance() starts a new one.
        // One test has already destroyed the engine when this runs, so a second call must be
        // harmless.
        AudioEngine::destroyInstance();
        std::filesystem::remove_all(dir_);
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir_;
};

TEST_F(AudioTest, RecordsEveryRequestInOrderWithItsArguments) {
    writeFile("jinbi.mp3", "x");
    audio()->preloadEffect("jinbi.mp3");
    audio()->playBackgroundMusic("Star_Chaser.mp3", true);
    audio()->playEffect("jinbi.mp3", false, 1.5f, -0.5f, 0.25f);
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopBackgroundMusic();

    const auto& r = audio()->requests();
    std::vector<Kind> kinds;
    for (const auto& q : r) kinds.push_back(q.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PreloadEffect, Kind::PlayMusic, Kind::PlayEffect,
                                        Kind::PauseAllEffects, Kind::ResumeAllEffects, Kind::StopMusic}));
    EXPECT_EQ(r[1].file, "Star_Chaser.mp3");
    EXPECT_TRUE(r[1].loop);
    EXPECT_EQ(r[2].file, "jinbi.mp3");
    EXPECT_FALSE(r[2].loop);
    EXPECT_FLOAT_EQ(r[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(r[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(r[2].gain, 0.25f);
    EXPECT_TRUE(r[2].audible);
    EXPECT_STREQ(sky::audioRequestKindName(r[2].kind), "playEffect");
}

// An effect is silent when either the shared volume or its own gain is 0. `audible` is settled
// when the request is made: raising the volume to 1 afterwards leaves jinbi.mp3 recorded as false.
TEST_F(AudioTest, EffectsAtZeroVolumeAreSilentButMusicVolumeIsSeparate) {
    audio()->setEffectsVolume(0.0f);
    audio()->playEffect("jinbi.mp3");
    audio()->playEffect("hit.mp3", false, 1, 0, 0.0f);
    audio()->setEffectsVolume(1.0f);
    audio()->playEffect("boom.mp3");
    audio()->playBackgroundMusic("Star_Chaser.mp3", true);

    std::vector<std::pair<std::string, bool>> played;
    for (const auto& q : audio()->requests())
        if (q.kind == Kind::PlayEffect || q.kind == Kind::PlayMusic) played.emplace_back(q.file, q.audible);
    EXPECT_EQ(played,
              (std::vector<std::pair<std::string, bool>>{
                  {"jinbi.mp3", false}, {"hit.mp3", false}, {"boom.mp3", true}, {"Star_Chaser.mp3", true}}));
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(AudioTest, VolumesAndEffectArgumentsAreClampedToTheirRanges) {
    struct Case {
        float in;
        float volume;
    };
    // NAN needs its own case because every ordered comparison with it is false, so a clamp built
    // from comparisons alone can let it through; here it must end as 0.
    for (Case c : {Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{3.0f, 1.0f}, Case{NAN, 0.0f}}) {
        audio()->setBackgroundMusicVolume(c.in);
        audio()->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.volume) << c.in;
    }
    audio()->clearRequests();
    // The loop's last case left the effects volume at 0, so it is raised again before the effect
    // arguments are checked.
    audio()->setEffectsVolume(1.0f);
    audio()->playEffect("a.mp3", false, -2.0f, 5.0f, 9.0f);
    const AudioRequest& r = audio()->requests().back();
    // A pitch of -2 becomes the normal pitch 1, while pan 5 and gain 9 stop at their upper limit
    // of 1.
    EXPECT_FLOAT_EQ(r.pitch, 1.0f);
    EXPECT_FLOAT_EQ(r.pan, 1.0f);
    EXPECT_FLOAT_EQ(r.gain, 1.0f);
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->playBackgroundMusic("m.mp3", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->setBackgroundMusicVolume(0.0f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "volume 0 keeps the music running";
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    // After a stop there is nothing left to pause, so this pair must not bring the music back.
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

// Lists the resolved path of every effect the facade hands on.
class PathBackend final : public sky::NullAudioBackend {
public:
    explicit PathBackend(std::vector<std::string>& paths) : _paths(paths) {}
    // A file that was not found has an empty path, so its entry ends in the space, as in "late.mp3
    // ".
    void playEffect(const sky::EffectPlay& e) override { _paths.push_back(e.file + " " + e.path); }

private:
    // The list belongs to the test body, so nothing may be played through this backend once that
    // body has returned.
    std::vector<std::string>& _paths;
};

// An effect's file is found once per resource root: a new root, a file that appears after a
// miss and an absolute path that goes away are all seen at the next play.
TEST_F(AudioTest, AnEffectIsFoundAgainWhereverItsFileNowIs) {
    std::vector<std::string> paths;
    audio()->useBackend(std::make_unique<PathBackend>(paths));
    const std::filesystem::path other = dir_ / "other";
    std::filesystem::create_directories(other);
    writeFile("hit.mp3", "x");
    std::ofstream(other / "hit.mp3") << "y";
    const std::string absolute = (dir_ / "abs.mp3").string();
    writeFile("abs.mp3", "z");
    const std::string root = sky::FileUtils::absoluteFolder(dir_.string());

    audio()->playEffect("hit.mp3");
    audio()->playEffect("late.mp3");
    audio()->playEffect(absolute);
    // Between the two rounds one file appears and another goes away, so a remembered miss or a
    // remembered absolute path would show up as a wrong entry below.
    writeFile("late.mp3", "x");
    std::filesystem::remove(absolute);
    audio()->playEffect("late.mp3");
    audio()->playEffect(absolute);
    audio()->playEffect("hit.mp3");
    sky::FileUtils::getInstance()->setResourceRoot(other.string());
    audio()->playEffect("hit.mp3");
    audio()->playEffect("late.mp3");
    const std::vector<std::string> expected = {
        "hit.mp3 " + root + "/hit.mp3",       "late.mp3 ",    absolute + " " + absolute,
        "late.mp3 " + root + "/late.mp3",     absolute + " ", "hit.mp3 " + root + "/hit.mp3",
        "hit.mp3 " + root + "/other/hit.mp3", "late.mp3 "};
    EXPECT_EQ(paths, expected);
}

TEST_F(AudioTest, AMissingFileIsLoggedOnceAndStillRecorded) {
    LogCapture log;
    audio()->preloadEffect("gone.mp3");
    audio()->playEffect("gone.mp3");
    audio()->playEffect("gone.mp3");
    // Three requests for the same missing file, one of them a preload, share one log line.
    EXPECT_EQ(log.count("gone.mp3"), 1);
    EXPECT_EQ(audio()->requests().size(), 3u);
}

// Ten hours of headless play used to keep every request: the list is a window, the totals stay.
TEST_F(AudioTest, ALongRunKeepsAWindowOfRequestsAndTotalsOfAll) {
    using Kind = AudioRequest::Kind;
    using sky::RecordingAudioBackend;
    const std::size_t n = 5 * RecordingAudioBackend::kWindow + 7;
    for (std::size_t i = 0; i < n; ++i)
        audio()->playEffect(i % 2 ? "a.mp3" : "b.mp3", false, 1.0f, 0.0f, (i + 1) / float(n));
    audio()->stopBackgroundMusic();
    const auto& r = audio()->requests();
    EXPECT_GE(r.size(), RecordingAudioBackend::kWindow);
    // The range lets the list grow to just under two windows before old requests are dropped.
    EXPECT_LT(r.size(), 2 * RecordingAudioBackend::kWindow);
    EXPECT_EQ(r.back().kind, Kind::StopMusic);
    EXPECT_FLOAT_EQ(r[r.size() - 2].gain, 1.0f) << "the newest are kept";
    const RecordingAudioBackend* rec = audio()->recorder();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->total(), n + 1);
    EXPECT_EQ(rec->total(Kind::PlayEffect), n);
    // Odd indexes play a.mp3, which makes n / 2 rounded down: of 7 effects, indexes 1, 3 and 5.
    EXPECT_EQ(rec->total(Kind::PlayEffect, "a.mp3"), n / 2);
    EXPECT_EQ(rec->total(Kind::StopMusic), 1u);
    audio()->clearRequests();
    // Clearing resets the running totals as well as the list.
    EXPECT_EQ(rec->total(), 0u);
}

TEST_F(AudioTest, OtherBackendsListNoRequests) {
    audio()->useNullBackend();
    audio()->playEffect("jinbi.mp3");
    EXPECT_FALSE(audio()->isRecording());
    EXPECT_TRUE(audio()->requests().empty());
}

// A valid 16-bit mono WAV of `samples` silent samples.
std::string tinyWav(int samples) {
    // Writes the lowest byte first, as WAV requires: 22050 is 0x5622, so four bytes give 22 56 00
    // 00.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    uint32_t data = samples * 2;
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data. 2205 samples make
    // 4410 data bytes, a RIFF size of 4446 and a tenth of a second of sound. The byte rate 44100
    // is 22050 samples of 2 bytes.
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) +
           le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// SDL reads this variable when its audio starts, so the object must be made before
// useSdlBackend(). The destructor removes the variable rather than restoring an earlier value.
struct SdlAudioDriver {
    explicit SdlAudioDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
    ~SdlAudioDriver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioTest, NoAudioDeviceMeansSilenceAndOneLogLine) {
    SdlAudioDriver driver("no-such-driver");
    LogCapture log;
    EXPECT_FALSE(audio()->useSdlBackend());
    EXPECT_EQ(log.count("no audio"), 1);
    audio()->playBackgroundMusic("m.mp3", true);
    audio()->playEffect("jinbi.mp3");
    // The playing state follows the requests even with no device to play on.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, SdlBackendPlaysGoodFilesAndReportsBrokenOnesOnce) {
    SdlAudioDriver driver("dummy");
    ASSERT_TRUE(audio()->useSdlBackend());
    writeFile("ok.wav", tinyWav(2205));
    writeFile("broken.mp3", "this is not a sound");
    // Capture starts once the device is open, so only messages about the files are counted.
    LogCapture log;
    audio()->preloadEffect("ok.wav");
    audio()->playEffect("ok.wav", false, 2.0f, -1.0f, 0.5f);
    audio()->playEffect("ok.wav", true, 1.0f, 1.0f, 1.0f);
    audio()->setEffectsVolume(0.3f);
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->playEffect("broken.mp3");
    audio()->playEffect("broken.mp3");
    // The broken file is now asked for as music too; it still adds no second log line, and music
    // that cannot be loaded does not count as playing.
    audio()->playBackgroundMusic("broken.mp3", true);
    audio()->setEffectsVolume(0.0f);
    audio()->playEffect("ok.wav");
    EXPECT_EQ(log.count("broken.mp3"), 1);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(log.count("ok.wav"), 0);
    AudioEngine::destroyInstance();  // closes the device while effects still play
}

// The sound module is loaded at run time, so a broken install must degrade to silence.
TEST_F(AudioTest, AModuleThatCannotBeLoadedGivesSilenceAndOneLogLine) {
    writeFile("not-a-library.so", "plain text");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", (dir_ / "libskyrend_mixer.so").string()},
        {"not a library", (dir_ / "not-a-library.so").string()},
        {"library without the entry", "libm.so.6"},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts the count at zero.
        LogCapture log;
        EXPECT_EQ(sky::openMixerBackend(c.path), nullptr) << c.name;
        EXPECT_EQ(log.count("no audio"), 1) << c.name;
    }
}

}  // namespace
