#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/core/Node.h"

namespace sky {
class AudioEngine;
class Director;
class Scene;
}  // namespace sky

namespace sky::test {

/// Boots the engine without a window or renderer (design and frame 640 x 960), with a fresh
/// temporary profile folder and the built Resources tree as resource root. Like the real runner,
/// the director gets the texture cache (with no renderer it still loads pictures and reports
/// their sizes). Every singleton a test may dirty (caches and audio included) is torn down
/// afterwards, so tests never see each other's state.
///
/// Failed SKY_ASSERTs are recorded instead of aborting; a test that expects one takes it with
/// takeAssertions(), any other fails the test. Log lines are captured (logLines()) and printed
/// when the test failed.
class EngineFixture : public ::testing::Test {
public:
    /// Extra set-up and tear-down run around every test (a recording audio backend, say).
    struct Hook {
        std::function<void()> setUp;
        std::function<void()> tearDown;
    };
    static void addHook(Hook hook);

protected:
    void SetUp() override;
    void TearDown() override;

    Director* director() const;
    /// Switches audio to the recording backend for this test; its requests() start empty.
    AudioEngine* recordAudio();
    /// Runs a new empty Scene (or the given one) and steps one frame of 0 s so it is running.
    Scene* runScene(Scene* scene = nullptr);
    Scene* runningScene() const;

    /// n frames of dt seconds each.
    void step(int frames = 1, float dt = 1.f / 60.f);
    /// Seconds of frames at 1/60 s.
    void stepSeconds(float seconds);

    void touchDown(Vec2 p, int id = 0);
    void touchMove(Vec2 p, int id = 0);
    void touchUp(Vec2 p, int id = 0);
    void touchCancel(Vec2 p, int id = 0);
    /// Down and up at p, without a frame in between.
    void tap(Vec2 p, int id = 0);
    /// Down at from, `steps` moves along the line to `to` with one frame after each, then up at to.
    void drag(Vec2 from, Vec2 to, int steps = 10, int id = 0);
    void keyPress(int code);
    void keyRelease(int code);

    /// Depth-first, draw order; root null means the running scene, then the notification node.
    Node* findByTag(int tag, Node* root = nullptr) const;
    template <class T>
    std::vector<T*> findAll(Node* root = nullptr) const {
        std::vector<T*> out;
        forEachNode(root, [&](Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        });
        return out;
    }
    /// The tree as JSON (the running scene when root is null).
    std::string dumpTree(Node* root = nullptr, bool pretty = false) const;

    const std::string& tempDir() const { return _tempDir; }
    const std::string& profileDir() const { return _profileDir; }
    /// Failed assertion messages since the last call; taking them makes them expected.
    std::vector<std::string> takeAssertions();
    const std::vector<std::string>& logLines() const { return _logs; }
    /// Lines that contain text.
    int countLogLines(const std::string& text) const;

    /// When set, tear-down checks that every Ref made during the test was freed.
    bool checkLeaks = false;

private:
    void forEachNode(Node* root, const std::function<void(Node*)>& fn) const;

    std::string _tempDir;
    std::string _profileDir;
    std::vector<std::string> _assertions;
    std::vector<std::string> _logs;
    size_t _liveRefsAtStart = 0;
};

/// A running empty scene with one node in it, leak-checked: where most engine tests start.
class SceneFixture : public EngineFixture {
protected:
    void SetUp() override;

    Scene* scene = nullptr;
    Node* node = nullptr;
};

}  // namespace sky::test
