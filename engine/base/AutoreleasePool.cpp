#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace sky {

void AutoreleasePool::drain() {
    // Swap first: releases may autorelease more objects, which wait for the next drain.
    // A drain started from a release (a destructor clearing the pool) uses a list of its own.
    if (_inClear) {
        std::vector<Ref*> drained;
        drained.swap(_objects);
        for (Ref* obj : drained) obj->release();
        return;
    }
    _inClear = true;
    _draining.swap(_objects);
    for (Ref* obj : _draining) obj->release();
    _draining.clear();
    _inClear = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace sky
