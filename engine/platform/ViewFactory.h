#pragma once
// How View::createWithRect reaches the host: the running host installs a factory that opens its
// window (or its offscreen surface); without one, views are plain surfaces of a fixed size.

#include <functional>
#include <string>

#include "engine/core/View.h"

namespace sky {

struct ViewRequest {
    std::string title;
    Rect rect;
    float zoom = 1.0f;
};

/// Returns a new view holding one reference (createWithRect autoreleases it), or null when the
/// host cannot open one (createWithRect then falls back to a fixed-size view).
using ViewFactory = std::function<View*(const ViewRequest&)>;
void setViewFactory(ViewFactory factory);

/// A surface with a size and nothing behind it: tests, headless runs.
class FixedView : public View {
public:
    explicit FixedView(Size frameSize) : _frameSize(frameSize) {}
    Size getFrameSize() const override { return _frameSize; }
    void setFrameSize(Size size) { _frameSize = size; }

private:
    Size _frameSize;
};

}  // namespace sky
