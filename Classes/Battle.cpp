/*
 * Holds the layer and HUD of the running battle and hands the layer to the controllers. Since a
 * layer or HUD may go away late, endOn and forgetHud act only when given the current one, which
 * keeps an old scene from ending a newer battle.
 */
#include "Battle.h"

#include "FightLayer.h"
#include "GameControllers.h"

Battle& Battle::current() {
    static Battle battle;
    return battle;
}

void Battle::begin(sky::Node* layer, FightLayer* hud) {
    m_Layer = layer;
    m_Hud = hud;
    m_Launched.fill(0);
    ControllerManager::getInstance()->init(layer);
    BulletController::init(layer);
    EnemyController::init(layer);
}

void Battle::end() {
    BulletController::reset();
    EnemyController::reset();
    ControllerManager::getInstance()->reset();
    // The HUD goes with its scene; it must not hear a notice while it waits to be freed.
    if (m_Hud) m_Hud->stopObserving();
    m_Hud = nullptr;
    m_Layer = nullptr;
}

void Battle::endOn(const sky::Node* layer) {
    if (layer && layer == m_Layer) end();
}

void Battle::forgetHud(const FightLayer* hud) {
    if (hud && hud == m_Hud) m_Hud = nullptr;
}

void Battle::countLaunch(int kind) {
    // A kind without a table entry has no slot and is not counted.
    if (const CraftKind* entry = craftKind(kind)) ++m_Launched[entry->slot];
}

int Battle::launched(int kind) const {
    const CraftKind* entry = craftKind(kind);
    return entry ? m_Launched[entry->slot] : 0;
}
