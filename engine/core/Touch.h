#pragma once
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

namespace sky {

/// One finger, in design coordinates (y up, origin bottom left).
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location) { return createObject<Touch>(id, location); }
    bool init(int id, const Vec2& location);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    /// Location at the previous event of this touch (the start location at Began).
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    /// Move since the previous event of this touch.
    Vec2 getDelta() const { return _location - _previous; }

    /// Used by the dispatcher.
    void moveTo(const Vec2& location);

private:
    int _id = 0;
    Vec2 _location, _previous, _start;
};

}  // namespace sky
