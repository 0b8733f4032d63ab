#pragma once
#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

namespace sky {

/// A scene that shows the outgoing scene handing over to the incoming one over a duration.
/// The director gives it the outgoing scene at the switch (the outgoing one has exited: its
/// actions and timers stop, it only keeps drawing). The incoming scene enters when the
/// transition does and runs during it. Touches and keys reach neither scene while it runs.
/// When the time is up the director swaps in the incoming scene (without a second enter) and
/// cleans up the outgoing one.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming) {
        return createObject<TransitionScene>(duration, incoming);
    }
    using Scene::init;
    bool init(float duration, Scene* incoming);
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }
    /// 0 at the start, 1 when done.
    float getProgress() const;
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    const char* getTypeName() const override { return "TransitionScene"; }
    void describe(NodeDescription& out) const override;

protected:
    /// Draw hooks, outgoing first. Default: visit the scene untransformed.
    virtual void drawOutScene(Renderer& renderer, Scene* out, float progress);
    virtual void drawInScene(Renderer& renderer, Scene* in, float progress);

private:
    friend class Director;
    void setOutScene(Scene* out) { _outScene = out; }
    /// The director takes the incoming scene over: it stays entered.
    void releaseInSceneToDirector() { _handedOver = true; }

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0.f;
    float _elapsed = 0.f;
    bool _finished = false;
    bool _handedOver = false;
};

}  // namespace sky
