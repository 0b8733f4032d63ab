#pragma once
#include <cstddef>
#include <vector>

namespace sky {

class Ref;

/// The one pool behind Ref::autorelease(). The director drains it at the end of every frame;
/// objects autoreleased while it drains are released at the next drain.
class AutoreleasePool {
public:
    // Inline: every created object goes through here.
    static AutoreleasePool& getInstance() {
        static AutoreleasePool pool;
        return pool;
    }

    void addObject(Ref* object) { _objects.push_back(object); }
    /// Releases every object added before this call, once per add.
    void clear() {
        if (!_objects.empty()) drain();  // most frames autorelease nothing
    }
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    void drain();

    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;  // kept between drains, so a frame's drain allocates nothing
    bool _inClear = false;
};

}  // namespace sky
