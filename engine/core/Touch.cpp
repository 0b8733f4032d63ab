/*
 * Tracks one finger: the start stays fixed while each move shifts the current location into the
 * previous one.
 */
#include "engine/core/Touch.h"

namespace sky {

bool Touch::init(int id, const Vec2& location) {
    _id = id;
    _location = _previous = _start = location;
    return true;
}

void Touch::moveTo(const Vec2& location) {
    _previous = _location;
    _location = location;
}

}  // namespace sky
