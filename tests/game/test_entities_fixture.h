#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "GameControllers.h"
#include "GameLayer.h"
#include "VexData.h"
#include "support/EngineFixture.h"
#include "engine/Sky.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"

// A battle-shaped scene over small tables of its own: a red flash layer (tag 456) and a play
// field centred on the screen, with the controllers bound to it. Pictures of known sizes stand
// in for the art, so radii and picked looks can be checked.
class EntityTest : public sky::test::EngineFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        root_ = std::filesystem::path(tempDir()) / "res";
        for (const char* dir : {"data", "role", "bullet"}) std::filesystem::create_directories(root_ / dir);
        writeImages();
        writeTables(defaultPlanes(), {});
        sky::FileUtils::getInstance()->setResourceRoot(root_.string());
        reloadData();
        sky::AudioEngine::getInstance()->useRecordingBackend();
        GameLayer::isDie = false;

        scene_ = sky::Scene::create();
        warning_ = sky::LayerColor::create(sky::Color4B{255, 0, 0, 60});
        warning_->setOpacity(0);
        scene_->addChild(warning_, 7, 456);
        field_ = sky::Layer::create();
        field_->setPosition(320.0f, 480.0f);
        scene_->addChild(field_, 2);
        runScene(scene_);
        bindControllers(field_);
    }

    void TearDown() override {
        BulletController::reset();
        EnemyController::reset();
        EnemyController::recycleShowCase();
        ControllerManager::getInstance()->reset();
        ControllerManager::getInstance()->m_pLayer = nullptr;
        GameLayer::isDie = false;
        // The profile object goes last: craft leaving with the scene still look at it.
        EngineFixture::TearDown();
        VexData::DestroyInstance();
    }

    static void bindControllers(sky::Node* layer) {
        BulletController::init(layer);
        EnemyController::init(layer);
        ControllerManager::getInstance()->init(layer);
    }

    // Row 0 small craft, 1 heavy craft, 2 boss, 3 the player.
    static std::string defaultPlanes() {
        return R"([
            {"ID":1,"HP":10,"Attack":5,"Power":0.5,"TradeGold":2.9,"TradeGlass":4.5,"DropPower":0.5},
            {"ID":2,"HP":40,"Attack":10,"Power":0.5,"TradeGold":3,"TradeGlass":5,"DropPower":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5,"TradeGold":7.8,"TradeGlass":9.5,"DropPower":0.5},
            {"ID":4,"HP":1,"Attack":100,"Power":0.25}])";
    }

    // Every listed config id gets its value; the rest are empty elements.
    void writeTables(const std::string& planes, const std::map<unsigned, double>& config) {
        std::map<unsigned, double> values{{45, 10.0}, {4, 60.0}, {41, 1.0}, {42, 10.0}, {43, 40.0}};
        for (const auto& [id, v] : config) values[id] = v;
        std::string s = "[";
        for (unsigned i = 0; i < 50; ++i) {
            if (i) s += ",";
            auto it = values.find(i);
            s += it == values.end() ? std::string("{}") : "{\"value\":" + std::to_string(it->second) + "}";
        }
        write("data/Plane.json", planes);
        write("data/config.json", s + "]");
        write("data/meteorite.json", "[]");
    }

    // Tables are read when the profile object is made; a test that changes them reloads it.
    VexData* reloadData() {
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        return data_;
    }

    void frames(int n, float dt = kFrame) { step(n, dt); }

    // Seconds of whole frames.
    void run(float seconds, float dt = kFrame) { frames(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt); }

    int effectCount(const std::string& file) const {
        int n = 0;
        for (const auto& r : sky::AudioEngine::getInstance()->requests())
            if (r.kind == sky::AudioRequest::Kind::PlayEffect && r.file == file) ++n;
        return n;
    }

    template <class T>
    T* addToField(T* node, int z = 0) {
        field_->addChild(node, z);
        return node;
    }

    std::filesystem::path root_;  // the resource root of this test
    VexData* data_ = nullptr;
    sky::Scene* scene_ = nullptr;
    sky::LayerColor* warning_ = nullptr;
    sky::Layer* field_ = nullptr;

private:
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }

    void image(const std::string& name, int w, int h) {
        sky::Image img(w, h);
        ASSERT_TRUE(img.savePng((root_ / name).string())) << name;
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
