#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

/// Interleaved float samples in -1..1 at a fixed rate.
struct Pcm {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

/// Writes 16-bit PCM WAV through a temporary file and a rename, so a failed
/// run never leaves a truncated file under the target name.
bool writeWav(const std::string& path, const Pcm& pcm, std::string& error);

/// Reads a 16-bit or 32-bit float WAV (to measure a decoded or recorded sound).
std::optional<Pcm> readWav(const std::string& path, std::string& error);

}  // namespace sfxgen
