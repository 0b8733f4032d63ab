// sfxgen SOURCE OUT.wav: synthesizes a ".sfx" effect or a ".song" loop.
// sfxgen --measure SOURCE|FILE.wav: prints its length, peak, loudness, the loudness lost through a
// 300 Hz high-pass (a phone speaker) and the left/right correlation.
// Every failure names the source, and the WAV lands through a rename.
#include "Effect.h"
#include "Loudness.h"
#include "Song.h"
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    const bool measure = argc == 3 && std::string(argv[1]) == "--measure";
    if (argc != 3) {
        std::cerr << "usage: sfxgen SOURCE.sfx|SOURCE.song OUT.wav | sfxgen --measure SOURCE|FILE.wav\n";
        return 2;
    }
    const std::filesystem::path source = argv[measure ? 2 : 1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source.string() << ": cannot be read\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::string error;
    sfxgen::Pcm pcm;
    if (source.extension() == ".sfx") {
        const auto effect = sfxgen::parseEffect(text.str(), error);
        if (effect) pcm = sfxgen::renderEffect(*effect);
    } else if (measure && source.extension() == ".wav") {
        if (auto read = sfxgen::readWav(source.string(), error)) pcm = std::move(*read);
    } else if (source.extension() == ".song") {
        const auto song = sfxgen::parseSong(text.str(), error);
        if (song) pcm = sfxgen::renderSong(*song);
    } else {
        error = "expected a .sfx or .song file";
    }
    if (error.empty() && measure && !pcm.samples.empty()) {
        float peak = 0.0f;
        for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
        const double full = sfxgen::integratedLoudness(pcm);
        const double phone = sfxgen::integratedLoudness(sfxgen::highPassed(pcm, 300.0));
        std::printf("%s: %.3f s, peak %.2f dBFS", source.filename().string().c_str(),
                    static_cast<double>(pcm.frames()) / pcm.rate, 20.0 * std::log10(peak));
        if (std::isfinite(full))  // loudness needs 400 ms at least
            std::printf(", %.1f LUFS, %.1f LU lost through a 300 Hz high-pass", full, full - phone);
        std::printf(", L/R correlation %.2f\n", sfxgen::channelCorrelation(pcm));
        return 0;
    }
    if (error.empty() && !sfxgen::writeWav(argv[2], pcm, error)) {
        std::cerr << source.string() << ": " << error << "\n";
        return 1;
    }
    if (!error.empty()) {
        std::cerr << source.string() << ": " << error << "\n";
        return 1;
    }
    return 0;
}
