/*
 * Gives panel tests a whole battle scene and the means to inspect it. SetUp() writes a small
 * config and then creates the profile again, before any battle starts. startBattle() runs a scene
 * and keeps its root in root_; settle() goes on from there to the player's death and the
 * settlement layer. The search helpers look at direct children only, which is where panels hang on
 * the root and labels on a panel.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "FightLayer.h"
#include "GameOverLayer.h"
#include "HelloWorld.h"
#include "MainMenuScene.h"
#include "RebornLayer.h"
#include "engine/render/LabelAtlas.h"
#include "test_battle_fixture.h"

// Whole battle scenes for the panels over them. The hint texts 21..29 and 31..39 read
// "hint <id>", so a shown hint tells which range it came from.
class BattlePanelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // A JSON array in which the position is the id: i = 24 yields the text "hint 24", and ids
        // without a value get an empty object to keep the later ones in place.
        std::string config = "[";
        for (unsigned i = 0; i < 50; ++i) {
            if (i) config += ",";
            if ((i >= 21 && i <= 29) || (i >= 31 && i <= 39))
                config += "{\"value\":\"hint " + std::to_string(i) + "\"}";
            else if (i == 45)
                config += "{\"value\":0}";
            else if (i == 4)
                config += "{\"value\":60}";
            else if (i == 41)
                config += "{\"value\":1}";
            else if (i == 42)
                config += "{\"value\":10}";
            else if (i == 43)
                config += "{\"value\":40}";
            else
                config += "{}";
        }
        // The temporary stream closes at the end of this statement, so the config is complete on
        // disk before the profile is created again. data_ must be fetched anew, since the old
        // instance is destroyed.
        std::ofstream(res_ / "data/config.json", std::ios::binary) << config << "]";
        VexData::DestroyInstance();
        data_ = VexData::GetInstance();
        data_->m_FirstGodHelp = true;
    }

    HelloWorld* startBattle() {
        root_ = runBattleScene();
        return root_;
    }

    // A battle ended without revive items: the settlement is up, its numbers not yet shown.
    GameOverLayer* settle(int distance, int score, int gold) {
        data_->m_rebornCount = 0;
        startBattle();
        run(0.5f);
        shootDown();
        // Written after the death and before the layer opens, so these figures replace whatever
        // the half second of flight added.
        data_->m_CurDistance = distance;
        data_->m_CurScore = score;
        data_->m_CurGold = gold;
        run(0.15f);
        GameOverLayer* layer = settlement();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    GameOverLayer* settlement() const {
        std::vector<GameOverLayer*> all = childrenOf<GameOverLayer>(root_);
        // Null means none or more than one.
        return all.size() == 1 ? all[0] : nullptr;
    }

    template <class T>
    static std::vector<T*> childrenOf(sky::Node* node) {
        std::vector<T*> out;
        // Lets the searches run before startBattle() has set root_.
        if (!node) return out;
        for (sky::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }

    static std::vector<std::string> numbersOn(sky::Node* layer) {
        std::vector<std::string> out;
        for (sky::LabelAtlas* label : childrenOf<sky::LabelAtlas>(layer)) out.push_back(label->getString());
        return out;
    }

    static int hintOn(sky::Node* layer) {
        std::vector<sky::Label*> labels = childrenOf<sky::Label>(layer);
        // Exactly one Label is expected. "hint 24" gives 24; other texts give -1, which lies below
        // both ranges.
        if (labels.size() != 1) return -1;
        const std::string& text = labels[0]->getString();
        return text.rfind("hint ", 0) == 0 ? std::stoi(text.substr(5)) : -1;
    }

    int storedInt(const char* key) const {
        // Reads the store and not data_, so a change that was never saved does not show. -1 means
        // the key is missing.
        return sky::KeyValueStore::getInstance()->getIntegerForKey(key, -1);
    }

    bool menuIsRunning() const {
        sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
        // With no child under that tag the cast gets null and yields null, so the answer is false.
        return scene && dynamic_cast<MainMenuScene*>(scene->getChildByTag(100));
    }

    int musicRequests(sky::AudioRequest::Kind kind) const {
        int n = 0;
        // The log reaches back to the last clearRequests(), so clear it first to count a single
        // action.
        for (const auto& r : sky::AudioEngine::getInstance()->requests())
            if (r.kind == kind) ++n;
        return n;
    }

    // A listener that claims every touch it is offered.
    struct TouchProbe : sky::Node {
        static TouchProbe* create() { return sky::createObject<TouchProbe>(); }
        bool init() override {
            auto* listener = sky::EventListenerTouchOneByOne::create();
            // The comma expression counts the touch and then returns true, which claims it.
            listener->onTouchBegan = [this](sky::Touch*, sky::Event*) { return ++seen, true; };
            sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                listener, this);
            return true;
        }
        int seen = 0;
    };

    TouchProbe* addProbe(sky::Node* under) {
        TouchProbe* probe = TouchProbe::create();
        under->addChild(probe, 10);  // over the battle, under every panel
        return probe;
    }

    // Set by startBattle() and replaced by the next call; a plain pointer that does not keep the
    // scene alive.
    HelloWorld* root_ = nullptr;
};
