#pragma once
// `--dump-state PATH`: {"frame": N, "tree": <running scene>, "game": <the game's provider>}.

#include <string>

namespace sky {

/// The dump as text (empty when a value cannot be written as JSON). `frame` is the number
/// of frames run.
std::string buildStateDump(int frame);
/// Writes the dump; false with the reason in `error` when the file cannot be written.
bool writeStateDump(const std::string& path, int frame, std::string& error);

}  // namespace sky
