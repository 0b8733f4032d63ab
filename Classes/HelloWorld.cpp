/*
 * Builds the battle scene and takes it apart again. init resets the shared VexData state, then
 * adds background, HUD and play field and registers for the ShowGameOver notification. When that
 * arrives, the layer shows a revive panel if revives are left; otherwise it waits 0.1 s and calls
 * EndBattleOn. That function sets GameState_Over, which keeps a delayed call still pending from
 * ending the same battle twice.
 */
#include "HelloWorld.h"

#include "BackGroundLayer.h"
#include "BaseDef.h"
#include "Battle.h"
#include "FightLayer.h"
#include "GameLayer.h"
#include "GameOverLayer.h"
#include "Player.h"
#include "RebornLayer.h"
#include "VexData.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/LayerColor.h"

namespace {
constexpr int kSceneLayerTag = 100;
constexpr int kFlashTag = 456;
// EndBattleOn looks up the HUD and the field by these tags on the node it is given, so init must
// add them under the same values.
constexpr int kHudTag = 998;
constexpr int kGameLayerTag = 123;
}  // namespace

sky::Scene* HelloWorld::createScene() {
    sky::Scene* scene = sky::Scene::create();
    if (!scene) return nullptr;
    if (HelloWorld* layer = HelloWorld::create()) scene->addChild(layer, 2, kSceneLayerTag);
    sky::LayerColor* flash = sky::LayerColor::create(sky::Color4B{255, 0, 0, 60});
    if (flash) {
        // Opacity 0 overrides the colour's alpha of 60, so the red sheet lies over the scene
        // unseen until its opacity is raised.
        flash->setOpacity(0);
        scene->addChild(flash, 7, kFlashTag);
    }
    return scene;
}

bool HelloWorld::init() {
    if (!SceneLayer::init()) return false;
    VexData* data = VexData::GetInstance();
    data->m_GameState = GameState_Enter;
    // isDie is static and keeps its value from the last battle, so it has to be cleared here.
    GameLayer::isDie = false;
    data->OnStartFight();

    // No observer of an earlier battle survives into this one.
    sky::NotificationCenter::destroyInstance();

    if (BackGroundLayer* background = BackGroundLayer::create()) {
        background->SetBackGroundType(GetRandValue<int>(2) == 0 ? BGTypeIsland : BGTypeFactory);
        addChild(background);
    }

    m_pFightLayer = FightLayer::create();
    if (m_pFightLayer) addChild(m_pFightLayer, 20, kHudTag);

    if (GameLayer* field = GameLayer::create(m_pFightLayer)) {
        sky::Director* director = sky::Director::getInstance();
        const sky::Vec2 origin = director->getVisibleOrigin();
        const sky::Size size = director->getVisibleSize();
        field->setPosition(origin.x + size.width / 2.0f, origin.y + size.height / 2.0f);
        addChild(field, 0, kGameLayerTag);
    }

    // Must come after destroyInstance above, which would drop this registration along with the old
    // ones.
    sky::NotificationCenter::getInstance()->addObserver(this, &HelloWorld::ShowGameOver, "ShowGameOver");
    return true;
}

void HelloWorld::onExit() {
    sky::NotificationCenter::getInstance()->removeAllObservers(this);
    SceneLayer::onExit();
}

void HelloWorld::onKeyReleased(int /*keyCode*/, sky::Event* /*event*/) {}

void HelloWorld::ShowGameOver(sky::Ref* sender) {
    // If the panel cannot be created, control falls through and the battle ends as if no revive
    // were left.
    if (VexData::GetInstance()->m_rebornCount > 0) {
        if (RebornLayer* panel = RebornLayer::create()) {
            addChild(panel, 999);
            return;
        }
    }
    dietest(sender);
}

void HelloWorld::dietest(sky::Ref* /*sender*/) {
    // dietest names two methods; the cast picks the float overload, which does the ending.
    scheduleOnce(static_cast<void (HelloWorld::*)(float)>(&HelloWorld::dietest), 0.1f);
}

void HelloWorld::dietest(float /*dt*/) {
    if (VexData::GetInstance()->m_GameState == GameState_Over) return;
    EndBattleOn(this);
}

void EndBattleOn(sky::Node* sceneLayer, sky::Node* leaving) {
    VexData* data = VexData::GetInstance();
    data->m_GameState = GameState_Over;
    Battle::current().end();

    auto* hud = dynamic_cast<FightLayer*>(sceneLayer->getChildByTag(kHudTag));
    // A HUD of no battle (the battle already ended) must go quiet as well.
    if (hud) hud->stopObserving();
    // Only a direct child of sceneLayer is removed; a panel already detached is left alone.
    if (leaving && leaving->getParent() == sceneLayer) sceneLayer->removeChild(leaving, true);
    if (hud) sceneLayer->removeChild(hud);

    // The field stays on the scene behind the settlement, but its update and its CreatYunShi timer
    // stop.
    if (auto* field = dynamic_cast<GameLayer*>(sceneLayer->getChildByTag(kGameLayerTag))) {
        field->unschedule(&GameLayer::CreatYunShi);
        field->unscheduleUpdate();
    }

    if (GameOverLayer* settlement = GameOverLayer::create(0)) sceneLayer->addChild(settlement, 20);

    if (Player* player = data->m_Player) player->removeFromParentAndCleanup(true);
}
