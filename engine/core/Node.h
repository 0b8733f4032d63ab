#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/core/NodeDescription.h"
#include "engine/core/SelectorKey.h"

namespace sky {

class Action;
class Director;
class Renderer;

/// A timer's repeat count that never ends. Repeat n means n + 1 calls.
inline constexpr unsigned kRepeatForever = 0xfffffffeu;

/// Bits of the flags passed to Node::draw.
inline constexpr uint32_t kDrawFlagProjected = 1u << 0;  ///< world transform leaves the z = 0 plane

/// A node of the scene graph (each on its own cache lines: a frame reads the first one or two). Owns its
/// children (one reference each). Actions, timers and event listeners bound to a node run only while it is
/// running (part of the running scene); they are paused when it leaves the scene without clean-up and resumed
/// when it enters again.
class alignas(64) Node : public Ref {
public:
    static Node* create() { return createObject<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // Nodes come from a pool in blocks of an odd number of cache lines, so the first lines of
    // many nodes (what a frame reads) spread over every cache set rather than half or a quarter.
    static void* operator new(size_t size, std::align_val_t align);
    static void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, size_t size, std::align_val_t align) noexcept;

    // --- tree ---
    /// Adds a child (retained). A child that already has a parent is an assertion and ignored.
    /// If this node is running, the child enters at once.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = -1);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes a child: it exits if running, is cleaned up when cleanup is true (actions, timers,
    /// listeners of its subtree stop for good), loses its parent and is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// removeFromParentAndCleanup on each node, in order, with each parent's child list
    /// compacted once at the end (many removals from one parent cost one pass, not one each).
    static void removeFromParents(const std::vector<Node*>& nodes, bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    /// First child with the tag (draw order after a sort), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const RefVector<Node>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void reorderChild(Node* child, int localZOrder);
    /// Stable-sorts the children by z-order, then order of adding (done before every visit).
    void sortAllChildren();

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name);
    const std::string& getName() const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    /// Normalised pivot (0..1 of the content size) for position, rotation and scale.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    /// When true (scenes and layers) the position is the bottom-left corner while rotation and
    /// scale still pivot about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorForPosition; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    /// The x scale.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Plain rotation in degrees, clockwise on screen. Same value as the z part of getRotation3D().
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation.z; }
    /// Three-axis rotation in degrees: x and y tilt the node out of the screen plane (seen
    /// through the perspective camera), z is the plain rotation, so (x, y, 0) sets the heading to 0.
    virtual void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const { return _rotation; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // --- colour ---
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    /// Own opacity times the displayed opacity of every cascading ancestor chain above it.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    /// When enabled, this node's displayed opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- lifecycle ---
    /// Entering the running scene: marks this node running, resumes its actions, timers and
    /// listeners, then enters the children. Overrides must call the base.
    virtual void onEnter();
    /// Leaving the running scene: pauses actions, timers and listeners, then exits the children.
    virtual void onExit();
    bool isRunning() const { return _running; }
    /// Stops actions and timers and removes event listeners of this node and its subtree, for
    /// good. Overrides must call the base.
    virtual void cleanup();
    /// Pauses / resumes this node's own actions and timers (not its children's).
    void pause();
    void resume();

    // --- transforms ---
    /// Node space to parent space: translate(position) · rotate(z, y, x) · scale · translate(-anchor).
    const Mat4& getNodeToParentTransform() const {
        if (_transformDirty) return computeTransform();
        if (_matrixMoved) {
            _transform.m[12] = _affine[4];
            _transform.m[13] = _affine[5];
            _matrixMoved = false;
        }
        return _transform;
    }
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    /// True when the node-to-world transform keeps the z = 0 plane (no perspective needed).
    bool isWorldTransformPlanar() const;
    /// World (design) point to node space. For 3D-rotated nodes the point is cast through the
    /// camera onto the node's plane, so hit tests match what is drawn. A ray parallel to the
    /// plane gives (NaN, NaN).
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// Node point to world (design) space as seen on screen (projected when 3D-rotated).
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's space (axis-aligned bounds of the transformed box).
    Rect getBoundingBox() const;

    // --- drawing ---
    /// Draws this node only (children are drawn by visit). Default: nothing.
    virtual void draw(Renderer& renderer, const Mat4& worldTransform, uint32_t flags);
    /// Skips invisible nodes; sorts children; visits children with z < 0, draws self, visits the rest.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);

    // --- actions ---
    /// Starts the action on this node (retained by the action manager until done or stopped).
    /// Paused while the node is not running. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ---
    /// Calls update(dt) every frame, before the timers. Paused while the node is not running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Timer by key: first call after delay (or after interval when delay is 0), then every
    /// interval; repeat n means n + 1 calls; interval 0 means every frame. Scheduling a key that
    /// is already scheduled only changes its interval. Ignored on a node being destroyed.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, kRepeatForever, 0.f, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0.f, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    /// Timers by member function, e.g. schedule(&Player::shoot, 0.07f).
    template <class T>
    void schedule(void (T::*fn)(float), float interval, unsigned repeat, float delay) {
        T* self = static_cast<T*>(this);
        schedule([self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay, selectorKey(fn));
    }
    template <class T>
    void schedule(void (T::*fn)(float), float interval) {
        schedule(fn, interval, kRepeatForever, 0.f);
    }
    template <class T>
    void schedule(void (T::*fn)(float)) {
        schedule(fn, 0.f, kRepeatForever, 0.f);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        schedule(fn, 0.f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unschedule(selectorKey(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduled(selectorKey(fn));
    }

    /// What the registries may hold for a node. Each registry sets its bit when something is
    /// registered for the node and nothing clears it, so clean-up, pausing and destruction skip
    /// the lookups in the registries a node never used.
    enum Registered : uint8_t { kHasTimers = 1u << 0, kHasListeners = 1u << 1, kHasObservers = 1u << 2 };
    void noteRegistered(Registered what) { _registered |= what; }
    bool mayBeRegistered(Registered what) const { return (_registered & what) != 0; }

    // --- inspection ---
    virtual const char* getTypeName() const { return "Node"; }
    /// Adds this node's fields (type, tag, z, position, scale, rotation, visible, opacity) to obj.
    virtual void describe(NodeDescription& out) const;

    Node();

protected:
    void markTransformDirty() { _transformDirty = true; }

private:
    void insertChild(Node* child, int z);
    const Mat4& computeTransform() const;
    /// setPosition's rest, for a node whose move is not a plain shift of its affine map.
    void shiftTransform();
    template <class Visit>
    void forEachChildDuring(Visit visit);
    void detachChild(Node* child, bool cleanup);
    /// Drops its actions, timers, listeners and observers (the first three only with a director).
    void leaveRegistries(Director* director);

    // Line 0 holds all a visit of a flat leaf reads and all a move of a flat node writes; line 1
    // the children, line 2 the full matrix, line 3 the rest.
    bool _visible = true;
    bool _reorderDirty = false;
    mutable bool _transformDirty = true;
    mutable bool _flatLocal = true;  // _transform maps x and y alone (no 3-D rotation)
    // For a flat node, the matrix's six live entries (a, b, c, d, tx, ty): what a visit reads.
    mutable float _affine[6] = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
    Vec2 _position;
    // With a clean flat transform, tx and ty are the position less this (the anchor through the
    // linear part), so a move need not read the anchor and size.
    mutable float _anchorShift[2] = {0.f, 0.f};
    int _localZOrder = 0;
    bool _ignoreAnchorForPosition = false;
    mutable bool _matrixMoved = false;  // a move updated _affine but not yet _transform
    bool _mayHaveChildren = false;      // set by every add; cleared by a visit that finds none
    uint8_t _registered = 0;            // Registered bits: what removal must look up

    // The flags after it sit in the list's tail padding.
    [[no_unique_address]] RefVector<Node> _children;
    bool _running = false;
    bool _destroying = false;
    bool _cascadeOpacity : 1 = false;
    bool _cascadeColor : 1 = false;
    Vec2 _anchorPoint;

    mutable Mat4 _transform;

    Size _contentSize;
    float _scaleX = 1.f, _scaleY = 1.f;
    Vec3 _rotation;
    int _tag = -1;
    // Where the action manager keeps this node's actions (its entry's index), or none: finds
    // them without a lookup, and makes stopping the actions of a node that has none (every
    // clean-up) a read of this field. Written by the action manager alone.
    uint32_t _actionSlot = UINT32_MAX;
    friend class ActionManager;
    uint8_t _opacity = 255;
    Color3B _color;
    Node* _parent = nullptr;
    std::unique_ptr<std::string> _name;  // most nodes have none
    uint64_t _orderOfArrival = 0;
};

static_assert(sizeof(Node) == 256, "a node is four cache lines");

// In the header so a caller that moves many nodes (an action's step) can inline the common case.
inline void Node::setPosition(const Vec2& p) {
    _position = p;
    // A move only shifts a clean transform: no need to redo its rotation (and sines) every frame.
    if (_transformDirty) return;
    if (_flatLocal && !_ignoreAnchorForPosition) [[likely]] {
        _affine[4] = p.x - _anchorShift[0];
        _affine[5] = p.y - _anchorShift[1];
        _matrixMoved = true;
        return;
    }
    shiftTransform();
}

}  // namespace sky
