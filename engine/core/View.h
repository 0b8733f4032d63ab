#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace sky {

/// The drawing surface the platform provides (a window, an offscreen target). The director
/// keeps one reference to the view it is given.
class View : public Ref {
public:
    /// The window the host opens (title, size in points, zoom); autoreleased. Defined by
    /// engine/platform; without a host loop it is a plain surface of rect.size * zoom pixels.
    static View* createWithRect(const std::string& title, const Rect& rect, float zoom = 1.0f);
    /// Size of the surface in pixels.
    virtual Size getFrameSize() const = 0;
    /// Asks the surface to close (the loop ends through Director::isEnded()).
    virtual void end() {}
};

}  // namespace sky
