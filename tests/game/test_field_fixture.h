#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AirCraft.h"
#include "Battle.h"
#include "CraftKinds.h"
#include "GameControllers.h"
#include "GameLayer.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "support/EngineFixture.h"

// Counts the posts of one notification while it lives.
class NoticeCounter {
public:
    explicit NoticeCounter(const char* name) : observer_(new Observer()) {
        observer_->release();
        sky::NotificationCenter::getInstance()->addObserver(observer_.get(), &Observer::onNotice, name);
    }
    ~NoticeCounter() { sky::NotificationCenter::getInstance()->removeAllObservers(observer_.get()); }
    NoticeCounter(const NoticeCounter&) = delete;
    NoticeCounter& operator=(const NoticeCounter&) = delete;
    int seen() const { return observer_->seen; }

private:
    struct Observer : sky::Ref {
        int seen = 0;
        void onNotice(sky::Ref*) { ++seen; }
    };
    sky::RefPtr<Observer> observer_;
};

// A battle-shaped scene over small tables of its own: a red flash layer (tag 456) and a play
// field centred on the screen. Pictures of known sizes stand in for the art, so radii and picked
// looks can be checked. Sounds go to the recording backend.
class FieldTest : public sky::test::EngineFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        res_ = std::filesystem::path(tempDir()) / "res";
        for (const char* dir : {"data", "role", "bullet"}) std::filesystem::create_directories(res_ / dir);
        writeImages();
        sky::FileUtils::getInstance()->setResourceRoot(res_.string());
        sky::AudioEngine::getInstance()->useRecordingBackend();
        GameLayer::isDie = false;
    }

    // Every list emptied and every pooled craft freed, so no test meets another's craft.
    // Ends any battle and forgets every craft the process made, so each test starts afresh.
    static void drainControllers() {
        Battle::current().end();
        EnemyController::recycleShowCase();
        for (const CraftKind& kind : craftKinds()) {
            for (AirCraft* craft : kind.pool()) craft->cleanup();
            kind.pool().clear();
        }
        EnemyController::_everyCraft.clear();
        GameLayer::isDie = false;
    }

    template <class T>
    static std::vector<T*> childrenOf(sky::Node* node) {
        std::vector<T*> out;
        for (sky::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }

    // Runs the flash layer and the field in a new scene.
    void runFieldScene() {
        scene_ = sky::Scene::create();
        warning_ = sky::LayerColor::create(sky::Color4B{255, 0, 0, 60});
        warning_->setOpacity(0);
        scene_->addChild(warning_, 7, 456);
        field_ = sky::Layer::create();
        field_->setPosition(320.0f, 480.0f);
        scene_->addChild(field_, 2);
        runScene(scene_);
    }

    // The listed config ids get their value; the rest of the 50 elements are empty.
    void writeTables(const std::string& planes, const std::map<unsigned, double>& config) {
        std::string s = "[";
        for (unsigned i = 0; i < 50; ++i) {
            if (i) s += ",";
            auto it = config.find(i);
            s += it == config.end() ? std::string("{}") : "{\"value\":" + std::to_string(it->second) + "}";
        }
        write("data/Plane.json", planes);
        write("data/config.json", s + "]");
        write("data/meteorite.json", "[]");
    }

    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& r : sky::AudioEngine::getInstance()->requests())
            if (r.kind == sky::AudioRequest::Kind::PlayEffect && r.file == file) ++n;
        return n;
    }

    std::filesystem::path res_;  // the resource root of this test
    sky::Scene* scene_ = nullptr;
    sky::LayerColor* warning_ = nullptr;
    sky::Layer* field_ = nullptr;

private:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(res_ / name, std::ios::binary) << text;
    }

    void image(const std::string& name, int w, int h) {
        sky::Image img(w, h);
        ASSERT_TRUE(img.savePng((res_ / name).string())) << name;
    }

    void writeImages() {
        // Player planes 60, 70 and 80 wide: radii 30, 35, 40.
        for (int i = 0; i < 3; ++i) image("role/" + std::to_string(10011 + i) + ".png", 60 + 10 * i, 40);
        for (int i = 0; i < 4; ++i) image("role/" + std::to_string(10021 + i) + ".png", 48, 48);
        for (int i = 0; i < 7; ++i) image("role/" + std::to_string(10025 + i) + ".png", 90, 60);
        for (int i = 0; i < 4; ++i) image("role/" + std::to_string(10033 + i) + ".png", 120, 100);
        for (int i = 1; i <= 5; ++i) image("bullet/3002" + std::to_string(i) + ".png", 12, 24);
        // Two player-bullet looks of distinct widths tell which name was picked.
        image("bullet/30011_01.png", 10, 30);
        image("bullet/30012_10.png", 22, 30);
    }
};
