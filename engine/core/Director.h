#pragma once
#include <memory>
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace sky {

class ActionManager;
class AutoreleasePool;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;
class TransitionScene;
class View;

enum class ResolutionPolicy {
    ShowAll,  ///< the whole design area scaled uniformly to fit, borders where aspects differ
};

/// Runs the frames: scene switching, scheduler, actions and drawing. One per process, on the
/// game thread.
///
/// Frame order of mainLoop(dt): 1. the main-thread function queue (always, even while paused or
/// stopped), 2. a pending scene switch, 3. the scheduler (per-frame updates, then timers in due
/// order), 4. actions, 5. drawing (when a renderer is set), 6. the autorelease pool drain.
/// Input is dispatched by the platform before mainLoop.
class Director {
public:
    // Inline: the game asks for it many times a frame.
    static Director* getInstance() {
        if (s_instance) [[likely]]
            return s_instance;
        return createInstance();
    }
    /// The instance if one exists, without creating it.
    static Director* peekInstance() { return s_instance; }
    /// Exits and cleans up every scene, drains the pool and deletes the director; the next
    /// getInstance() makes a fresh one.
    static void destroyInstance();

    // --- view and resolution ---
    /// Keeps one reference to the view and takes its frame size.
    void setView(View* view);
    View* getView() const { return _view.get(); }
    /// Size of the surface in pixels (set by the platform).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getWinSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    /// The letterboxed design area in window pixels (origin top-left, as the window sees it).
    Rect getViewportRect() const { return _viewport; }
    /// Pixels per design unit.
    float getDesignScale() const { return _scale; }
    /// Window pixel (y down) to design coordinates (y up, origin bottom left).
    Vec2 convertPixelToDesign(Vec2 pixel) const;
    /// Design coordinates to window pixels.
    Vec2 convertDesignToPixel(Vec2 design) const;

    /// The perspective camera of 3D rotations: eye above the design centre at
    /// (design height / 2) / tan(30°), 60° vertical field of view, so z = 0 projects to itself.
    float getEyeDistance() const;
    /// Projects a world point to design coordinates. Points at or behind the eye give NaN.
    Vec2 projectToDesign(Vec3 world) const;
    Vec3 getEyePosition() const;

    // --- settings the game and the renderer read ---
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setBackFaceCulling(bool on) { _backFaceCulling = on; }
    bool isBackFaceCulling() const { return _backFaceCulling; }
    /// Drawing target; null (the default) means frames do not draw.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    /// The texture cache registered by the render layer (not owned), or null.
    void setTextureCache(TextureCache* cache) { _textureCache = cache; }
    TextureCache* getTextureCache() const { return _textureCache; }

    // --- scenes ---
    /// The first scene: entered at once when no scene runs yet, otherwise the same as replaceScene.
    void runWithScene(Scene* scene);
    /// Takes effect at the start of the next frame: the old scene exits and is cleaned up then
    /// (a transition keeps drawing it until it is done). Null is ignored with a log line.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    /// True while a TransitionScene is the running scene or about to become it.
    bool isInTransition() const;
    /// Drawn above every scene; the caller decides when it enters (it is not entered here).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode.get(); }

    // --- running ---
    /// Stops the scheduler and the actions; input is still delivered.
    void pause();
    /// Restarts them; the next frame has dt = 0.
    void resume();
    bool isPaused() const { return _paused; }
    /// Asks the platform loop to exit after this frame.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }
    /// Stops the frame loop: mainLoop only runs the main-thread queue until startAnimation().
    void stopAnimation() { _animating = false; }
    /// Restarts the frame loop; the next frame has dt = 0.
    void startAnimation();
    bool isAnimating() const { return _animating; }
    /// One frame with the given frame time, clamped: NaN or negative -> 0, above 0.25 -> 0.25.
    void mainLoop(float dt);
    /// The clamped frame time of the current (or last) frame.
    float getDeltaTime() const { return _deltaTime; }
    unsigned getTotalFrames() const { return _totalFrames; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    ~Director();

private:
    Director();
    static Director* createInstance();
    static Director* s_instance;
    void switchToNextScene();
    void updateViewport();
    void drawScene();
    void purge();

    RefPtr<View> _view;
    Size _frameSize{640.f, 960.f};
    Size _designSize{640.f, 960.f};
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scale = 1.f;
    Rect _viewport{0.f, 0.f, 640.f, 960.f};

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    AutoreleasePool& _pool;  // drained every frame
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _notificationNode;
    Renderer* _renderer = nullptr;
    TextureCache* _textureCache = nullptr;

    double _animationInterval = 1.0 / 60.0;
    float _deltaTime = 0.f;
    unsigned _totalFrames = 0;
    bool _paused = false;
    bool _ended = false;
    bool _animating = true;
    bool _nextDeltaTimeZero = false;
    bool _displayStats = false;
    bool _backFaceCulling = false;
};

}  // namespace sky
