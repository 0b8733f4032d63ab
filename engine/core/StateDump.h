#pragma once
#include <rapidjson/document.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sky {

/// The game's part of a state dump (--dump-state): the platform builds the document and asks
/// the provider to fill the "game" object.
class StateDump {
public:
    using Provider = std::function<void(rapidjson::Value& game, rapidjson::Document::AllocatorType& alloc)>;
    static void setGameProvider(Provider provider);
    /// Fills game through the provider; leaves it untouched when there is none.
    static void fillGame(rapidjson::Value& game, rapidjson::Document::AllocatorType& alloc);
    static bool hasGameProvider();

    /// The game's count of random draws since it seeded its generator (replay checkpoints).
    using DrawCounter = std::function<uint64_t()>;
    static void setDrawCounter(DrawCounter counter);
    /// 0 without a counter.
    static uint64_t drawCount();

    /// Members of "game" that differ by host and not by game (a log only one backend keeps):
    /// replay checkpoints leave them out of the state they compare.
    static void setUnhashedMembers(std::vector<std::string> names);
    static const std::vector<std::string>& unhashedMembers();
};

}  // namespace sky
