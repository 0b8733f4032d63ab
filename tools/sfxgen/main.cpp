// sfxgen SOURCE OUT.wav: synthesizes a ".sfx" effect or a ".song" loop.
// Every failure names the source, and the WAV lands through a rename.
#include "Effect.h"
#include "Song.h"
#include "Wav.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sfxgen SOURCE.sfx|SOURCE.song OUT.wav\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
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
  } else if (source.extension() == ".song") {
    const auto song = sfxgen::parseSong(text.str(), error);
    if (song) pcm = sfxgen::renderSong(*song);
  } else {
    error = "expected a .sfx or .song file";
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
