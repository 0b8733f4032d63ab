#pragma once
#include <cstddef>

namespace sky {

/// Intrusive reference count. A new object holds one reference, owned by whoever created it;
/// autorelease() hands that reference to the pool the director drains once per frame.
/// Not thread-safe: every Ref lives on the game thread.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference. Retaining an object whose count already reached 0 is an assertion.
    void retain() {
        if (_referenceCount == 0) [[unlikely]] {
            misuse("retain of a released object");
            return;
        }
        ++_referenceCount;
    }
    /// Drops one reference; the object is deleted when the count reaches 0.
    void release() {
        if (_referenceCount == 0) [[unlikely]] {
            misuse("release of a released object");
            return;
        }
        if (--_referenceCount == 0) delete this;
    }
    /// Queues one release for the next pool drain and returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    /// Number of Ref objects alive in the process (leak checks in tests).
    static size_t getLiveCount();

protected:
    Ref();

private:
    static void misuse(const char* what);
    unsigned _referenceCount = 1;
};

}  // namespace sky
