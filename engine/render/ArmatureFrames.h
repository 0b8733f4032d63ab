#pragma once
// The picture files of one armature export, resolved once and shared by every armature made
// from it, so making one is only creating its node.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/ArmatureData.h"
#include "engine/render/SpriteFrame.h"

namespace sky {

class ArmatureFrames {
public:
    /// Resolves the frame pictures of `data` that are files under the current resource root.
    explicit ArmatureFrames(std::shared_ptr<const ArmatureData> data);

    const std::shared_ptr<const ArmatureData>& data() const { return _data; }
    /// The whole picture of frame `frame` of movement `movement` when it is a file; null when
    /// it is not (an atlas frame or a missing picture, which each armature looks up itself).
    SpriteFrame* file(size_t movement, size_t frame) const;
    /// True when every frame picture is a file.
    bool allFiles() const { return _allFiles; }
    /// The largest size among the file pictures.
    const Size& largestFile() const { return _largest; }
    /// False once the resource root has been set again (the files may be others now).
    bool isCurrent() const;

private:
    std::shared_ptr<const ArmatureData> _data;
    unsigned _rootGeneration = 0;                          // FileUtils' root when the files were resolved
    std::vector<std::vector<RefPtr<SpriteFrame>>> _files;  // by movement, then frame
    Size _largest;
    bool _allFiles = true;
};

}  // namespace sky
