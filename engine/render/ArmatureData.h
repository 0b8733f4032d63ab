#pragma once
// The contents of an ".ExportJson" armature export (see docs/FORMATS.md).

#include <optional>
#include <string>
#include <vector>

namespace sky {

struct ArmatureFrameData {
    std::string image;   ///< picture file relative to the resources
    float duration = 0;  ///< seconds, > 0
    float scale = 1;
    int opacity = 255;
    float rotation = 0;  ///< degrees, clockwise
    float x = 0;
    float y = 0;
};

struct MovementData {
    std::string name;
    bool loop = false;
    float blend = 0;  ///< seconds of cross-over from the previous movement
    std::vector<ArmatureFrameData> frames;
    float duration() const;
};

struct ArmatureData {
    std::string name;
    std::vector<MovementData> movements;
    const MovementData* movement(const std::string& name) const;
    int movementIndex(const std::string& name) const;
};

/// Parses an export as the armature `name`. On failure returns nothing
/// and sets `error` to a one-line reason.
std::optional<ArmatureData> parseArmatureJson(const std::string& json, const std::string& name,
                                              std::string& error);

}  // namespace sky
