#pragma once

#include <cmath>
#include <map>
#include <string>

#include "GameControllers.h"
#include "GameLayer.h"
#include "VexData.h"
#include "test_field_fixture.h"

// The field with the controllers bound to it and no battle layer: entities are placed by hand.
class EntityTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        writeTables(defaultPlanes(), {});
        reloadData();
        runFieldScene();
        bindControllers(field_);
    }

    void TearDown() override {
        drainControllers();
        // The profile object goes last: craft leaving with the scene still look at it.
        EngineFixture::TearDown();
        VexData::DestroyInstance();
    }

    static void bindControllers(sky::Node* layer) { Battle::current().begin(layer, nullptr); }

    // Row 0 small craft, 1 heavy craft, 2 boss, 3 the player.
    static std::string defaultPlanes() {
        return R"([
            {"ID":1,"HP":10,"Attack":5,"Power":0.5,"TradeGold":2.9,"TradeGlass":4.5,"DropPower":0.5},
            {"ID":2,"HP":40,"Attack":10,"Power":0.5,"TradeGold":3,"TradeGlass":5,"DropPower":0.5},
            {"ID":3,"HP":1000,"Attack":20,"Power":0.5,"TradeGold":7.8,"TradeGlass":9.5,"DropPower":0.5},
            {"ID":4,"HP":1,"Attack":100,"Power":0.25}])";
    }

    // Every listed config id gets its value over the fixture's own.
    void writeTables(const std::string& planes, const std::map<unsigned, double>& config) {
        std::map<unsigned, double> values{{45, 10.0}, {4, 60.0}, {41, 1.0}, {42, 10.0}, {43, 40.0}};
        for (const auto& [id, v] : config) values[id] = v;
        FieldTest::writeTables(planes, values);
    }

    // Tables are read when the profile object is made; a test that changes them reloads it.
    VexData* reloadData() {
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        return data_;
    }

    void frames(int n, float dt = kFrame) { step(n, dt); }

    // Seconds of whole frames.
    void run(float seconds, float dt = kFrame) {
        frames(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
    }

    template <class T>
    T* addToField(T* node, int z = 0) {
        field_->addChild(node, z);
        return node;
    }

    VexData* data_ = nullptr;
};
