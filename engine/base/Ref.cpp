/*
 * Keeps the process-wide count of live Ref objects through constructor and destructor, and routes
 * misuse to the assertion handler and autorelease to the pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace sky {

namespace {
size_t g_liveRefs = 0;
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

void Ref::misuse(const char* what) { SKY_ASSERT(false, what); }

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

size_t Ref::getLiveCount() { return g_liveRefs; }

}  // namespace sky
