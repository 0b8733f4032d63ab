// The synthesizer behind the game's sounds: the shipped sources render as
// the game needs them, loops join cleanly, and bad sources are refused.
#include "Effect.h"
#include "Loudness.h"
#include "Song.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads a sound source from the source tree. A file that cannot be opened gives empty text and no
// error here.
std::string source(const std::string& name) {
    std::ifstream in(std::string(SKYREND_SOURCE_DIR) + "/assets/sound/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The largest magnitude over all samples of all channels, or 0 when there are none.
float peakOf(const sfxgen::Pcm& pcm) {
    float peak = 0.0f;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(SoundSynth, EffectsAreShortSilentAtTheEdgesAndRepeatable) {
    struct Case {
        const char* file;
        double maxSeconds;  // the frequent ones must stay tiny
    };
    for (const Case& c : {Case{"hit.sfx", 0.1}, Case{"boom.sfx", 0.2}, Case{"jinbi.sfx", 0.5},
                          Case{"explodeEffect.sfx", 1.2}, Case{"boom2.sfx", 2.5}}) {
        std::string error;
        const auto effect = sfxgen::parseEffect(source(c.file), error);
        ASSERT_TRUE(effect) << c.file << ": " << error;
        const sfxgen::Pcm pcm = sfxgen::renderEffect(*effect);
        EXPECT_EQ(pcm.channels, 1) << c.file;
        // The limit is turned into frames: at 44100 Hz, 0.1 seconds allow 4410 frames.
        EXPECT_LE(pcm.frames(), c.maxSeconds * pcm.rate) << c.file;
        // The loudest sample must reach the peak that the source declares.
        // EffectsPeakWellUnderFullScale builds on this, since it reads only the declared value.
        EXPECT_NEAR(peakOf(pcm), effect->peak, 1e-4) << c.file;
        // A sound that starts or stops away from zero makes an audible click.
        EXPECT_NEAR(pcm.samples.front(), 0.0f, 1e-3) << c.file;
        EXPECT_NEAR(pcm.samples.back(), 0.0f, 1e-3) << c.file;
        // A second render must match sample for sample, so rendering may not depend on anything
        // left over from an earlier call, noise included.
        EXPECT_EQ(pcm.samples, sfxgen::renderEffect(*effect).samples) << c.file;
    }
}

// Both loops play through every battle on phones: long enough not to grate, audible through a
// small speaker (which keeps little below 300 Hz) and wide. The limits leave room for the encoder.
TEST(SoundSynth, MusicLoopsFadeAtBothEndsSurviveAPhoneSpeakerAndAreWide) {
    struct Case {
        const char* file;
        double minSeconds;
    };
    for (const Case& c : {Case{"Star_Chaser.song", 60.0}, Case{"Orbital Colossus_0.song", 20.0}}) {
        std::string error;
        const auto song = sfxgen::parseSong(source(c.file), error);
        ASSERT_TRUE(song) << c.file << ": " << error;
        const sfxgen::Pcm pcm = sfxgen::renderSong(*song);
        const double seconds = static_cast<double>(pcm.frames()) / pcm.rate;
        EXPECT_EQ(pcm.channels, 2) << c.file;
        EXPECT_EQ(pcm.rate, 44100) << c.file;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, 90.0) << c.file;
        // Left and right samples alternate, so the first two and the last two values are the whole
        // first and last frames. They must be exactly zero for the loop to join without a step.
        for (std::size_t i : {std::size_t{0}, std::size_t{1}, pcm.samples.size() - 2, pcm.samples.size() - 1})
            EXPECT_EQ(pcm.samples[i], 0.0f) << c.file << " sample " << i;
        EXPECT_GT(peakOf(pcm), 0.5f) << c.file;
        // The difference is positive when the filtered song is quieter: it measures how much of
        // the loudness comes from below about 300 Hz.
        const double lost =
            sfxgen::integratedLoudness(pcm) - sfxgen::integratedLoudness(sfxgen::highPassed(pcm, 300.0));
        EXPECT_LE(lost, 2.6) << c.file << ": LU lost through a 300 Hz high-pass";
        // Identical channels correlate at 1, so a lower figure means that the two sides differ
        // more.
        EXPECT_LT(sfxgen::channelCorrelation(pcm), 0.78) << c.file << ": left/right correlation";
    }
}

// Every effect leaves headroom: several play at once over the music in a battle.
TEST(SoundSynth, EffectsPeakWellUnderFullScale) {
    for (const char* file : {"hit.sfx", "boom.sfx", "jinbi.sfx", "explodeEffect.sfx", "boom2.sfx"}) {
        std::string error;
        const auto effect = sfxgen::parseEffect(source(file), error);
        ASSERT_TRUE(effect) << file << ": " << error;
        EXPECT_LE(effect->peak, 0.75) << file;
    }
}

// The meters against figures worked out by hand: a 997 Hz tone at -20 dBFS on both channels
// reads -20 LUFS; a 100 Hz tone loses 19.1 dB through the 300 Hz Butterworth high-pass;
// opposite channels correlate at -1.
TEST(SoundSynth, MetersReadKnownSignals) {
    // Makes three seconds of stereo sine. A rightSign of 1 gives equal channels, -1 gives opposite
    // ones.
    auto tone = [](double hz, double amplitude, double rightSign) {
        sfxgen::Pcm pcm;
        pcm.channels = 2;
        for (int i = 0; i < 44100 * 3; ++i) {
            const float v =
                static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979 * hz * i / 44100.0));
            pcm.samples.push_back(v);
            pcm.samples.push_back(static_cast<float>(rightSign) * v);
        }
        return pcm;
    };
    // An amplitude of 0.1 is 20 * log10(0.1) = -20 dB against full scale.
    EXPECT_NEAR(sfxgen::integratedLoudness(tone(997.0, 0.1, 1.0)), -20.0, 0.1);
    const sfxgen::Pcm low = tone(100.0, 0.5, 1.0);
    const sfxgen::Pcm cut = sfxgen::highPassed(low, 300.0);
    // Only the second half, from 1.5 seconds on, is measured, so the filter's settling at the
    // start does not count.
    float tail = 0.0f;
    for (std::size_t i = cut.samples.size() / 2; i < cut.samples.size(); ++i)
        tail = std::max(tail, std::fabs(cut.samples[i]));
    // A second-order Butterworth high-pass at a third of its corner frequency passes 1/82 of the
    // power, since 3^4 + 1 = 82, and 10 * log10(82) is about 19.1 dB.
    EXPECT_NEAR(20.0 * std::log10(tail / 0.5), -19.1, 0.2);
    EXPECT_NEAR(sfxgen::channelCorrelation(low), 1.0, 1e-6);
    EXPECT_NEAR(sfxgen::channelCorrelation(tone(440.0, 0.5, -1.0)), -1.0, 1e-6);
    // Amplitude 0 gives only zeros. Silence has no finite loudness, so the meter must answer with
    // infinity.
    sfxgen::Pcm silence = tone(440.0, 0.0, 1.0);
    EXPECT_TRUE(std::isinf(sfxgen::integratedLoudness(silence)));
}

// Every sound the game asks for is built into the Resources tree.
TEST(SoundSynth, EverySoundTheGamePlaysIsBuilt) {
    for (const char* name :
         {"explodeEffect.mp3", "hit.mp3", "boom2.mp3", "boom.mp3", "jinbi.mp3", "button.mp3", "purchase.mp3",
          "revive.mp3", "playerDown.mp3", "bossWarning.mp3", "Star_Chaser.mp3", "Orbital Colossus_0.mp3"}) {
        const std::filesystem::path file = std::filesystem::path(SKYREND_TEST_RESOURCES) / name;
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        // Existence alone would also accept an empty or cut-off file, so a minimum size is asked
        // for.
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << name;
    }
}

// A note on the last step must ring on at the start of the loop, or the
// loop would cut its tail off.
TEST(SoundSynth, TailsOfTheLastNotesWrapOntoTheStart) {
    // The only note is on the last of four steps and has a release of 0.4 seconds, so anything
    // heard at the start of the loop is its tail. The fade is kept to a millisecond so that it
    // does not hide that tail.
    const char* text =
        "tempo 120\nsteps 1\nfade 0.001\n"
        "instrument tone sine gain 0.5 attack 0.001 sustain 1 release 0.4\n"
        "pattern P\ntone . . . a4\nend\norder P\n";
    std::string error;
    const auto song = sfxgen::parseSong(text, error);
    ASSERT_TRUE(song) << error;
    ASSERT_EQ(song->totalSteps, 4u);
    const sfxgen::Pcm pcm = sfxgen::renderSong(*song);
    float startEnergy = 0.0f;
    // At 44100 Hz this covers 10 to 100 milliseconds, past the short fade. Index 2 * f picks the
    // left sample of frame f.
    for (std::size_t f = 441; f < 441 * 10; ++f)
        startEnergy = std::max(startEnergy, std::fabs(pcm.samples[2 * f]));
    EXPECT_GT(startEnergy, 0.1f);
}

TEST(SoundSynth, NoteNames) {
    struct Case {
        const char* name;
        double semitones;
    };
    // Notes are counted in semitones from a4. The octave number changes at c, not at a: b3 is -10,
    // right below c4 at -9, and c#4 is -8. A flat lowers by one, so bb2 is one above a2: -24 + 1 =
    // -23.
    for (const Case& c : {Case{"a4", 0}, Case{"c#4", -8}, Case{"bb2", -23}, Case{"e5", 7}, Case{"b3", -10}}) {
        const auto s = sfxgen::noteSemitones(c.name);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(*s, c.semitones) << c.name;
    }
    for (const char* bad : {"h4", "a", "a9", "c##4", "x"}) EXPECT_FALSE(sfxgen::noteSemitones(bad)) << bad;
}

TEST(SoundSynth, BadSourcesAreRefusedWithTheLine) {
    const std::string head = "instrument lead square\ninstrument kick kick\n";
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case songs[] = {
        {"instrument lead organ\n", "line 1: unknown voice"},
        {head + "pattern P\nlead - a4\nend\norder P\n", "holds nothing"},
        {head + "pattern P\nlead a4 h4\nend\norder P\n", "bad note"},
        {head + "pattern P\nlead a4 . .\nkick x .\nend\norder P\n", "does not divide"},
        {head + "pattern P\nlead x .\nend\norder P\n", "needs a drum voice"},
        {head + "pattern P\nlead a4\nend\norder Q\n", "line 6: unknown pattern \"Q\""},
        {head + "pattern P\nlead a4\n", "without \"end\""},
        {head + "pattern P\nlead a4\nend\n", "no \"order\""},
        {head + "tempo 0\n", "line 3: tempo and steps must be positive"},
        {"instrument a sine wobble 3\n", "unknown key \"wobble\""},
    };
    for (const Case& c : songs) {
        std::string error;
        EXPECT_FALSE(sfxgen::parseSong(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\ngot: " << error;
    }
    const Case effects[] = {
        {"length 0.1\n", "no layer"},
        {"layer organ\n", "unknown wave"},
        {"layer sine freq 0\n", "frequencies must be positive"},
        {"layer sine lowpass 100 highpass 50\n", "one filter"},
        {"length -1\nlayer sine\n", "line 1: expected"},
    };
    for (const Case& c : effects) {
        std::string error;
        EXPECT_FALSE(sfxgen::parseEffect(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << "\ngot: " << error;
    }
}

TEST(SoundSynth, SharpsAreNotComments) {
    std::string error;
    // A "#" inside a note name is a sharp, while one after a space starts a comment. The "+" joins
    // c#4 and e4 into one event with two pitches, -8 and -5, and "-" holds it for a second step,
    // hence length 2.
    const auto song = sfxgen::parseSong(
        "instrument pad saw  # a comment\npattern P\npad c#4+e4 - # rest of line\nend\norder P\n", error);
    ASSERT_TRUE(song) << error;
    ASSERT_EQ(song->events.size(), 1u);
    EXPECT_EQ(song->events[0].semitones, (std::vector<double>{-8, -5}));
    EXPECT_EQ(song->events[0].length, 2u);
}

TEST(SoundSynth, WavIsWrittenWholeOrNotAtAll) {
    const auto dir = std::filesystem::temp_directory_path() / "sfxgen_wav_test";
    std::filesystem::create_directories(dir);
    sfxgen::Pcm pcm;
    pcm.channels = 2;
    // Two stereo frames; the last value is beyond full scale to exercise the clipping.
    pcm.samples = {0.0f, 0.5f, -1.0f, 2.0f};
    std::string error;
    const auto path = (dir / "out.wav").string();
    ASSERT_TRUE(sfxgen::writeWav(path, pcm, error)) << error;
    // A 44-byte header and four samples of two bytes each.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 8u);
    // No ".part" file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // Bytes 4 to 7, between the two tags, hold a size and are skipped here.
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // Out-of-range samples clip instead of wrapping round.
    EXPECT_EQ(static_cast<unsigned char>(bytes[50]), 0xff);
    EXPECT_EQ(static_cast<unsigned char>(bytes[51]), 0x7f);

    const auto back = sfxgen::readWav(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    ASSERT_EQ(back->samples.size(), 4u);
    // One 16-bit step is about 0.00003, so the tolerance leaves room for rounding.
    EXPECT_NEAR(back->samples[1], 0.5f, 1e-4f);
    EXPECT_NEAR(back->samples[2], -1.0f, 1e-4f);

    // The folder "missing" was never created, so the file cannot be opened and the writer must
    // return false with a reason.
    EXPECT_FALSE(sfxgen::writeWav((dir / "missing" / "out.wav").string(), pcm, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
