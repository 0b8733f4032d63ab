#pragma once
// `--dump-state PATH`: {"frame": N, "tree": <running scene>, "game": <the game's provider>}.

#include <cstdint>
#include <string>

namespace sky {

/// The dump as text (empty when a value cannot be written as JSON). `frame` is the number
/// of frames run.
std::string buildStateDump(int frame);
/// Writes the dump; false with the reason in `error` when the file cannot be written.
bool writeStateDump(const std::string& path, int frame, std::string& error);
/// A 64-bit hash (FNV-1a) of the dump's "game" object written compactly, without the members
/// the game marks as host-dependent: equal game states hash equal on every host.
uint64_t gameStateHash();

}  // namespace sky
