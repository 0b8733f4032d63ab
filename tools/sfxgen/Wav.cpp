/*
 * Converts between Pcm and WAV files, both held whole in memory as a byte string. Writing always
 * produces 16-bit samples behind a fixed 44-byte header; reading walks the chunks and accepts
 * 16-bit integers or 32-bit floats. Numbers are put together byte by byte in the little-endian
 * order WAV uses.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sfxgen {
namespace {

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::string& path, const Pcm& pcm, std::string& error) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44. One second of stereo at
    // 44100 has 176400 data bytes, so 176436 is written.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // integer PCM
    put16(bytes, static_cast<std::uint16_t>(pcm.channels));
    put32(bytes, static_cast<std::uint32_t>(pcm.rate));
    put32(bytes, static_cast<std::uint32_t>(pcm.rate * pcm.channels * 2));
    put16(bytes, static_cast<std::uint16_t>(pcm.channels * 2));
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (float s : pcm.samples) {
        // Clamping comes first because a larger value would not fit 16 bits. Full scale maps to
        // 32767 and -32767, so -32768 is never written.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }

    const std::string temp = path + ".part";
    {
        // The block closes the stream before the rename, which Windows can refuse for an open
        // file. The flush brings buffered write errors into this check.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot rename " + temp + " to " + path;
        return false;
    }
    return true;
}

}  // namespace sfxgen

namespace sfxgen {

// A file that cannot be opened yields no bytes and so fails as "not a WAV file". Returns at the
// first data chunk and ignores what follows it.
std::optional<Pcm> readWav(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The unsigned char casts stop bytes above 0x7f from being sign-extended into the upper bits.
    // Callers check the range first.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    Pcm pcm;
    int format = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        // Limits the declared size to the bytes present, so a cut-off file yields the samples it
        // has. The loop condition keeps the subtraction from wrapping.
        const std::size_t size = std::min<std::size_t>(u32(at + 4), bytes.size() - at - 8);
        // The format must come before the data: until it is read, format and bits are 0 and a data
        // chunk is refused.
        if (id == "fmt " && size >= 16) {
            format = u16(at + 8);
            pcm.channels = u16(at + 10);
            pcm.rate = static_cast<int>(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data") {
            const char* data = bytes.data() + at + 8;
            if (format == 1 && bits == 16) {
                // A leftover odd byte is dropped. Dividing by 32768 keeps -32768 at exactly -1, so
                // a written 1.0 reads back as about 0.99997.
                for (std::size_t i = 0; i + 2 <= size; i += 2)
                    pcm.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                pcm.samples.resize(size / 4);
                // The floats are copied as stored, which relies on a little-endian host.
                std::memcpy(pcm.samples.data(), data, pcm.samples.size() * 4);
            } else {
                error = "only 16-bit and 32-bit float WAV files are read";
                return std::nullopt;
            }
            return pcm;
        }
        // Chunks are padded to even length, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    error = "no sound data";
    return std::nullopt;
}

}  // namespace sfxgen
