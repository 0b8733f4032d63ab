#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }

  const std::string temp = path + ".part";
  {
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
