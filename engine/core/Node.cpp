#include "engine/core/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"

namespace sky {

namespace {

uint64_t g_nextArrival = 1;

// A node whose last reference is gone is inside its destructors, maybe a subclass's.
bool dying(const Node* n, bool destroying) { return destroying || n->getReferenceCount() == 0; }
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

// A map of x and y alone (no z, no perspective): what every node without a 3-D rotation has.
// Compared as bits, so a -0 reads as "not known flat" and takes the full multiply.
inline bool isAffine2D(const Mat4& t) {
    const float* m = t.m;
    const uint32_t zeros = std::bit_cast<uint32_t>(m[2]) | std::bit_cast<uint32_t>(m[3]) |
                           std::bit_cast<uint32_t>(m[6]) | std::bit_cast<uint32_t>(m[7]) |
                           std::bit_cast<uint32_t>(m[8]) | std::bit_cast<uint32_t>(m[9]) |
                           std::bit_cast<uint32_t>(m[11]) | std::bit_cast<uint32_t>(m[14]);
    return zeros == 0 && m[10] == 1.f && m[15] == 1.f;
}

// a * b for two such maps: the six products that are not 0 or 1, summed in the order the full
// multiply sums them, so the result is the same to the bit.
// b is given by its six live entries (a, b, c, d, tx, ty).
void multiplyAffine2D(const Mat4& a, const float* l, Mat4& out) {
    const float* p = a.m;
    float* r = out.m;
    r[0] = p[0] * l[0] + p[4] * l[1];
    r[1] = p[1] * l[0] + p[5] * l[1];
    r[4] = p[0] * l[2] + p[4] * l[3];
    r[5] = p[1] * l[2] + p[5] * l[3];
    r[12] = p[0] * l[4] + p[4] * l[5] + p[12];
    r[13] = p[1] * l[4] + p[5] * l[5] + p[13];
}

constexpr size_t kPrefetchAhead = 8;

// A visit of a flat node reads its first cache line alone.
inline void prefetchVisit(const Node* n) { __builtin_prefetch(n); }

// The world transform a visit hands its children when it is known to be a plain 2-D map, so
// each child need not test it again. Points only into a visit still running (restored when its
// children are done), so no other matrix can ever sit at that address. Game thread only.
const Mat4* g_affineWorld = nullptr;

class AffineWorldScope {
public:
    explicit AffineWorldScope(const Mat4* world) : _saved(g_affineWorld) { g_affineWorld = world; }
    ~AffineWorldScope() { g_affineWorld = _saved; }
    AffineWorldScope(const AffineWorldScope&) = delete;
    AffineWorldScope& operator=(const AffineWorldScope&) = delete;

private:
    const Mat4* _saved;
};

// Blocks of one, three, five or seven lines; larger nodes come from the heap.
constexpr size_t kLine = 64;
constinit BlockPool g_nodeBlocks(kLine, kLine, 7);

size_t blockBytes(size_t size) { return (((size + kLine - 1) / kLine) | 1) * kLine; }

bool pooled(size_t size, std::align_val_t align) {
    return static_cast<size_t>(align) <= kLine && g_nodeBlocks.holds(blockBytes(size));
}

}  // namespace

void* Node::operator new(size_t size, std::align_val_t align) {
    return pooled(size, align) ? g_nodeBlocks.take(blockBytes(size)) : ::operator new(size, align);
}

void* Node::operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Node::operator delete(void* p, size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (pooled(size, align)) {
        g_nodeBlocks.give(p, blockBytes(size));
    } else {
        ::operator delete(p, align);
    }
}

Node::Node() = default;

Node::~Node() {
    _destroying = true;
    // Nothing may call back into a node that no longer exists.
    leaveRegistries(Director::peekInstance());
    for (Node* child : _children) child->_parent = nullptr;
}

// --- tree ---

void Node::addChild(Node* child, int localZOrder, int tag) {
    SKY_ASSERT(child != nullptr, "addChild: child is null");
    if (!child) return;
    SKY_ASSERT(child->_parent == nullptr, "addChild: child already has a parent");
    if (child->_parent) return;
    SKY_ASSERT(child != this, "addChild: a node cannot be its own child");
    if (child == this) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
    if (_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder, child->_tag);
}

void Node::insertChild(Node* child, int z) {
    _children.pushBack(child);
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = g_nextArrival++;
    _reorderDirty = true;
    _mayHaveChildren = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // alive through onExit and cleanup even if they drop references
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    if (child->_parent != this) return;  // onExit moved it elsewhere
    child->_parent = nullptr;
    _children.eraseObject(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeFromParents(const std::vector<Node*>& nodes, bool cleanup) {
    if (nodes.empty()) return;  // what most frames hand in
    // Takes a node that has left (exited, cleaned up) out of the children of `parent` when it
    // is the only one to go from there: it is looked for, and only the children after it move
    // up, as the compaction below would leave them.
    auto takeLone = [](Node* parent, Node* n) {
        if (const long at = parent->_children.getIndex(n); at >= 0) {
            if (n->_parent != parent) parent->_children.erase(static_cast<size_t>(at));
        } else {
            parent->_children.eraseIf([parent](Node* c) { return c->_parent != parent; });
        }
    };
    // Mostly one node leaves: as below, without the lists.
    if (nodes.size() == 1) {
        Node* n = nodes.front();
        RefPtr<Node> parent;
        {
            RefPtr<Node> keep(n);
            if (!n->_parent) return;
            parent.reset(n->_parent);
            if (n->_running) n->onExit();
            if (cleanup) n->cleanup();
            if (n->_parent == parent.get()) n->_parent = nullptr;  // else onExit moved it elsewhere
        }
        takeLone(parent.get(), n);
        return;
    }
    // Each parent with the nodes it loses, in the order given. The lists keep their storage
    // from call to call (taken, so a call from a hook below makes its own).
    struct Loss {
        RefPtr<Node> parent;
        std::vector<Node*> nodes;
    };
    static std::vector<Loss> spare;
    std::vector<Loss> losses;
    losses.swap(spare);
    size_t used = 0;
    for (Node* n : nodes) {
        RefPtr<Node> keep(n);
        Node* parent = n->_parent;
        if (!parent) continue;
        // Siblings usually come together: the last parent seen is checked first.
        size_t at = used;
        if (used > 0 && losses[used - 1].parent.get() == parent) {
            at = used - 1;
        } else {
            for (size_t k = 0; k < used; ++k)
                if (losses[k].parent.get() == parent) at = k;
        }
        if (at == used) {
            if (used == losses.size()) losses.emplace_back();
            losses[used].parent.reset(parent);
            ++used;
        }
        losses[at].nodes.push_back(n);
        if (n->_running) n->onExit();
        if (cleanup) n->cleanup();
        if (n->_parent == parent) n->_parent = nullptr;  // else onExit moved it elsewhere
    }
    for (size_t k = 0; k < used; ++k) {
        const Loss& loss = losses[k];
        Node* parent = loss.parent.get();
        if (loss.nodes.size() == 1) {
            takeLone(parent, loss.nodes.front());
            continue;
        }
        // The lost usually stand in the child list in the order given: meeting them in turn
        // leaves the kept children unread. Any not met that way are found by a pass over all.
        size_t met = 0;
        parent->_children.eraseIf([&](Node* c) {
            if (met == loss.nodes.size() || c != loss.nodes[met]) return false;
            ++met;
            return c->_parent != parent;
        });
        if (met != loss.nodes.size())
            parent->_children.eraseIf([parent](Node* c) { return c->_parent != parent; });
    }
    for (size_t k = 0; k < used; ++k) {
        losses[k].nodes.clear();
        losses[k].parent.reset();
    }
    if (losses.capacity() > spare.capacity()) spare.swap(losses);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) {
        Node* c = _children.back();
        if (c->_parent == this) {
            detachChild(c, cleanup);
        } else {
            _children.eraseObject(c);
        }
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : _children)
        if (c->getName() == name) return c;
    return nullptr;
}

void Node::setName(const std::string& name) {
    if (_name) {
        *_name = name;
    } else if (!name.empty()) {
        _name = std::make_unique<std::string>(name);
    }
}

const std::string& Node::getName() const {
    static const std::string none;
    return _name ? *_name : none;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    _reorderDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    if (_parent) _parent->_reorderDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    // Not while a hook walks the children (their places must hold); the next visit sorts.
    _reorderDirty = !_children.stableSort([](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
}

// --- geometry ---

void Node::shiftTransform() {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = _ignoreAnchorForPosition ? _position + anchor : _position;
    if (_flatLocal) {
        _affine[4] = pos.x - (_affine[0] * anchor.x + _affine[2] * anchor.y);
        _affine[5] = pos.y - (_affine[1] * anchor.x + _affine[3] * anchor.y);
        _matrixMoved = true;
        return;
    }
    _transform.m[12] = pos.x - (_transform.m[0] * anchor.x + _transform.m[4] * anchor.y);
    _transform.m[13] = pos.y - (_transform.m[1] * anchor.x + _transform.m[5] * anchor.y);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    // The same size, bit for bit, leaves a flat transform as it is: recomputing it would give the
    // very same entries (a flat move shifts by the computed anchor shift). A 3-D one is redone,
    // since its moves do not take the full product's path.
    if (_flatLocal && std::bit_cast<uint32_t>(size.width) == std::bit_cast<uint32_t>(_contentSize.width) &&
        std::bit_cast<uint32_t>(size.height) == std::bit_cast<uint32_t>(_contentSize.height))
        return;
    _contentSize = size;
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorForPosition = ignore;
    _transformDirty = true;
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation.z = degrees;
    _transformDirty = true;
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

// --- colour ---

uint8_t Node::getDisplayedOpacity() const {
    if (!_parent || !_parent->_cascadeOpacity) return _opacity;
    return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!_parent || !_parent->_cascadeColor) return _color;
    Color3B p = _parent->getDisplayedColor();
    return {static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
            static_cast<uint8_t>(_color.b * p.b / 255)};
}

// --- lifecycle ---

// The children there when a hook starts, each while it is still a child: an enter, exit or
// clean-up hook may add or remove siblings. A child removed meanwhile leaves a hole (and stays
// alive) until the walk ends; one added meanwhile is not visited.
template <class Visit>
void Node::forEachChildDuring(Visit visit) {
    if (_children.empty()) return;
    RefVector<Node>::Walk walk(_children);
    const size_t n = _children.size();
    for (size_t i = 0; i < n; ++i)
        if (Node* c = _children.at(i)) visit(c);
}

void Node::onEnter() {
    _running = true;
    resume();
    forEachChildDuring([this](Node* c) {
        if (c->_parent == this && !c->_running) c->onEnter();
    });
}

void Node::onExit() {
    pause();
    _running = false;
    forEachChildDuring([this](Node* c) {
        if (c->_parent == this && c->_running) c->onExit();
    });
}

void Node::cleanup() {
    // A node removed for good hears no more notices, even while something still holds it.
    leaveRegistries(Director::getInstance());
    forEachChildDuring([](Node* c) { c->cleanup(); });
}

void Node::leaveRegistries(Director* director) {
    if (director) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        if (mayBeRegistered(kHasTimers)) director->getScheduler()->unscheduleAllForTarget(this);
        if (mayBeRegistered(kHasListeners))
            director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    if (mayBeRegistered(kHasObservers))
        if (NotificationCenter* nc = NotificationCenter::peekInstance()) nc->removeAllObservers(this);
}

void Node::pause() {
    if (mayBeRegistered(kHasTimers)) scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    if (mayBeRegistered(kHasTimers)) scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- transforms ---

const Mat4& Node::computeTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = _ignoreAnchorForPosition ? _position + anchor : _position;
    bool rotated3D = _rotation.x != 0.f || _rotation.y != 0.f;
    _flatLocal = !rotated3D;
    if (!rotated3D) {
        // The common case, written out: translate · rotate(-z) · scale · translate(-anchor).
        float r = -_rotation.z * kDegToRad;
        float c = _rotation.z == 0.f ? 1.f : std::cos(r);
        float s = _rotation.z == 0.f ? 0.f : std::sin(r);
        Mat4& m = _transform;
        m = Mat4();
        m.m[0] = c * _scaleX;
        m.m[1] = s * _scaleX;
        m.m[4] = -s * _scaleY;
        m.m[5] = c * _scaleY;
        _anchorShift[0] = m.m[0] * anchor.x + m.m[4] * anchor.y;
        _anchorShift[1] = m.m[1] * anchor.x + m.m[5] * anchor.y;
        m.m[12] = pos.x - _anchorShift[0];
        m.m[13] = pos.y - _anchorShift[1];
        const float live[6] = {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
        std::copy(std::begin(live), std::end(live), _affine);
    } else {
        Mat4 rot = Mat4::rotationZ(-_rotation.z * kDegToRad) * Mat4::rotationY(_rotation.y * kDegToRad) *
                   Mat4::rotationX(_rotation.x * kDegToRad);
        _transform = Mat4::translation(pos.x, pos.y) * rot * Mat4::scaling(_scaleX, _scaleY) *
                     Mat4::translation(-anchor.x, -anchor.y);
    }
    _transformDirty = false;
    _matrixMoved = false;
    return _transform;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) m = p->getNodeToParentTransform() * m;
    return m;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

bool Node::isWorldTransformPlanar() const { return getNodeToWorldTransform().isPlanar(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Mat4 world = getNodeToWorldTransform();
    Mat4 inv = world.getInversed();
    if (world.isPlanar()) return inv.transformPoint(worldPoint);
    // Cast the ray from the eye through the point on the screen plane onto the node's plane.
    Vec3 eye = Director::getInstance()->getEyePosition();
    Vec3 a = inv.transformPoint(eye);
    Vec3 b = inv.transformPoint(Vec3(worldPoint.x, worldPoint.y, 0.f));
    float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-6f) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    float t = -a.z / dz;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Mat4 world = getNodeToWorldTransform();
    if (world.isPlanar()) return world.transformPoint(nodePoint);
    return Director::getInstance()->projectToDesign(
        world.transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.f)));
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const Mat4& m = getNodeToParentTransform();
    Vec2 corners[4] = {m.transformPoint(Vec2(0.f, 0.f)), m.transformPoint(Vec2(_contentSize.width, 0.f)),
                       m.transformPoint(Vec2(0.f, _contentSize.height)),
                       m.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- drawing ---

void Node::draw(Renderer&, const Mat4&, uint32_t) {}

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    if (_transformDirty) computeTransform();
    Mat4 world;
    uint32_t flags = parentFlags;
    const bool affine = _flatLocal && (&parentTransform == g_affineWorld || isAffine2D(parentTransform));
    if (affine) {
        multiplyAffine2D(parentTransform, _affine, world);
    } else {
        world = parentTransform * getNodeToParentTransform();
        if (!world.isPlanar()) flags |= kDrawFlagProjected;
    }
    // Most nodes have nothing to walk, known from line 0 alone.
    const size_t count = _mayHaveChildren ? _children.size() : 0;
    if (count == 0) {
        _mayHaveChildren = false;
        draw(renderer, world, flags);
        return;
    }
    if (_reorderDirty) sortAllChildren();
    AffineWorldScope scope(affine ? &world : nullptr);
    // Children live apart on the heap: ask for the next ones while this one is visited.
    for (size_t k = 0; k < kPrefetchAhead && k < count; ++k) prefetchVisit(_children[k]);
    size_t i = 0;
    for (; i < count; ++i) {
        Node* c = _children[i];
        if (!c) continue;
        if (c->_localZOrder >= 0) break;
        if (i + kPrefetchAhead < count) prefetchVisit(_children[i + kPrefetchAhead]);
        c->visit(renderer, world, flags);
    }
    draw(renderer, world, flags);
    for (; i < _children.size(); ++i) {
        if (i + kPrefetchAhead < _children.size()) prefetchVisit(_children[i + kPrefetchAhead]);
        if (Node* c = _children[i]) c->visit(renderer, world, flags);
    }
}

// --- actions ---

Action* Node::runAction(Action* action) {
    SKY_ASSERT(action != nullptr, "runAction: action is null");
    if (!action || dying(this, _destroying)) return action;
    actions()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actions()->removeAction(action); }

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- scheduling ---

namespace {
// A plain function rather than a closure: the scheduler calls it every frame for every node.
void callUpdate(Ref* target, float dt) { static_cast<Node*>(target)->update(dt); }
}  // namespace

void Node::scheduleUpdate() {
    if (dying(this, _destroying)) return;
    scheduler()->scheduleUpdate(this, callUpdate, 0, !_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (dying(this, _destroying)) {
        SKY_LOGW("schedule on a node being destroyed ignored");
        return;
    }
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// --- inspection ---

void Node::describe(NodeDescription& out) const {
    out.text("type", getTypeName());
    out.integer("tag", _tag);
    if (!getName().empty()) out.text("name", getName());
    out.integer("z", _localZOrder);
    out.numbers("position", {_position.x, _position.y});
    out.numbers("scale", {_scaleX, _scaleY});
    // With position and scale these give the node's box in its parent.
    out.numbers("size", {_contentSize.width, _contentSize.height});
    out.numbers("anchor", {_anchorPoint.x, _anchorPoint.y});
    out.number("rotation", _rotation.z);
    if (_rotation.x != 0.f || _rotation.y != 0.f)
        out.numbers("rotation3D", {_rotation.x, _rotation.y, _rotation.z});
    out.flag("visible", _visible);
    out.integer("opacity", _opacity);
    if (_contentSize.width > 0 || _contentSize.height > 0) {
        // Where the node covers the screen: its content rectangle through every transform above it.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool first = true;
        for (Vec2 corner : {Vec2{0, 0}, Vec2{_contentSize.width, 0}, Vec2{0, _contentSize.height},
                            Vec2{_contentSize.width, _contentSize.height}}) {
            const Vec2 p = convertToWorldSpace(corner);
            x0 = first ? p.x : std::min(x0, p.x);
            y0 = first ? p.y : std::min(y0, p.y);
            x1 = first ? p.x : std::max(x1, p.x);
            y1 = first ? p.y : std::max(y1, p.y);
            first = false;
        }
        out.numbers("box", {x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace sky
