#pragma once
#include <functional>
#include <rapidjson/document.h>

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
};

}  // namespace sky
