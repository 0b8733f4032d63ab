/*
 * Stores the autoplay hook and its switch independently, so they can be set in either order; the
 * hook starts empty.
 */
#include "engine/platform/Autoplay.h"

namespace sky {
namespace {

AutoplayHook& hook() {
    static AutoplayHook h;
    return h;
}

bool enabled = false;

}  // namespace

void setAutoplayHook(AutoplayHook h) { hook() = std::move(h); }
const AutoplayHook& getAutoplayHook() { return hook(); }
bool isAutoplayEnabled() { return enabled; }
void setAutoplayEnabled(bool on) { enabled = on; }

}  // namespace sky
