#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "AirCraft.h"
#include "GameControllers.h"
#include "HelloWorld.h"
#include "VexData.h"
#include "engine/render/LabelAtlas.h"
#include "test_config_fixture.h"
#include "test_field_fixture.h"

// A scene whose layer (tag 100, like the game's scene layers) holds the screen under test, over
// small tables with known texts: config text N reads "text N", except 14, the upgrade format.
// Row 3 of the plane table has Attack 20 and Power 0.5.
class PanelTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        writeTables();
        drainControllers();
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        scene_ = sky::Scene::create();
        host_ = sky::Layer::create();
        scene_->addChild(host_, 0, 100);
        runScene(scene_);
    }

    void TearDown() override {
        drainControllers();
        GameLayer::isDie = false;
        VexData::DestroyInstance();
        EngineFixture::TearDown();
    }

    void writeTables(const std::string& upgradeText = "from %d to %d") {
        std::map<unsigned, GameDataTest::ConfigValue> config{{4, 60.0},  {41, 1.0}, {42, 10.0},
                                                             {43, 40.0}, {45, 0.0}, {14, upgradeText}};
        for (unsigned id : {11u, 12u, 13u, 15u, 16u, 17u, 18u, 19u, 40u})
            config.emplace(id, "text " + std::to_string(id));
        put("data/config.json", GameDataTest::configTable(config));
        put("data/Plane.json", R"([
            {"ID":1,"HP":10,"Attack":5,"Power":0.5},
            {"ID":2,"HP":40,"Attack":10,"Power":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5},
            {"ID":4,"HP":1,"Attack":20,"Power":0.5}])");
        put("data/meteorite.json", "[]");
    }

    // A new process: the profile is read back from the store on disk.
    VexData* reloadProfile() {
        VexData::DestroyInstance();
        sky::KeyValueStore::destroyInstance();
        data_ = VexData::GetInstance();
        return data_;
    }

    // Presses a button through the screen and waits out its press animation.
    void press(sky::Node* item) {
        ASSERT_NE(item, nullptr);
        tap(item->convertToWorldSpaceAR(sky::Vec2::ZERO));
        stepSeconds(0.35f);
    }

    static std::string text(sky::LabelAtlas* label) { return label ? label->getString() : "<none>"; }

    void put(const std::string& name, const std::string& content) {
        std::ofstream(res_ / name, std::ios::binary) << content;
    }

    VexData* data_ = nullptr;
    sky::Layer* host_ = nullptr;
};
