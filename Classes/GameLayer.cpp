/*
 * Runs one battle's play field from the player's fly-in to the end of the run. init places the
 * player and starts two clocks: update passes each frame to GameController, and gameMaster counts
 * down the three wave timers kept in VexData and launches formations, heavy craft and bosses.
 * Meteorites, the player's own update and the start sprint wait for schedulePlayer, at the end of
 * the fly-in. After a boss launch the wave timers stand still until the boss dies or about 8
 * seconds pass. While isDie is true, update and gameMaster do nothing.
 */
#include "GameLayer.h"

#include <cmath>

#include "BaseDef.h"
#include "Battle.h"
#include "BigDude.h"
#include "Boss.h"
#include "FightLayer.h"
#include "Fodder.h"
#include "FreeItemLayer.h"
#include "GameController.h"
#include "GameControllers.h"
#include "MaskingLayer.h"
#include "Player.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"

bool GameLayer::isDie = false;
// A reference to Battle's HUD slot, not a copy of the pointer, so reads here follow each change
// made to the slot. It is bound during static initialisation, so Battle::current() has to work
// that early.
FightLayer* const& GameLayer::m_FightLayer = Battle::current().hudSlot();

namespace {

// Kept in double so that r x n stays below n.
double rand01() { return GetRandValue<double>(1.0); }

void countLaunch(int kind) { Battle::current().countLaunch(kind); }

}  // namespace

GameLayer* GameLayer::create(FightLayer* hud) {
    // The HUD has to be in place before init runs, because init passes it on to Battle::begin.
    return sky::createObjectPrepared<GameLayer>([hud](GameLayer& layer) { layer.m_Hud = hud; });
}

GameLayer::~GameLayer() { Battle::current().endOn(this); }

bool GameLayer::init() {
    if (!sky::Layer::init()) return false;
    m_IsBossComing = false;
    m_BossComingTime = 8.0f;

    // Craft an earlier battle left listed (a heavy craft that finished its entrance after
    // that battle ended) must not fly on invisibly in this one.
    EnemyController::clear();
    EnemyController::recycleShowCase();

    m_BattlePlayer = Player::create();
    if (!m_BattlePlayer) return false;
    addChild(m_BattlePlayer, 5);

    schedule(&GameLayer::gameMaster, 0.3f, sky::kRepeatForever, 2.0f);

    Battle::current().begin(this, m_Hud);

    scheduleUpdate();

    m_BattlePlayer->setPosition(sky::Vec2{0.0f, -1000.0f});
    // The fly-in takes 0.75 + 1.5 = 2.25 seconds, and the player's own update stays unscheduled
    // until it ends.
    m_BattlePlayer->runAction(sky::Sequence::create({
        sky::DelayTime::create(0.75f),
        sky::EaseBackOut::create(sky::MoveTo::create(1.5f, sky::Vec2{0.0f, -250.0f})),
        sky::CallFunc::create([this] { schedulePlayer(); }),
    }));

    sky::NotificationCenter::getInstance()->addObserver(this, &GameLayer::BossDie, "BossDie");
    sky::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    return true;
}

void GameLayer::onExit() {
    // endOn is also called from cleanup and the destructor, so it has to accept the same layer
    // more than once.
    Battle::current().endOn(this);
    // Without this, a later BossDie notification could still be sent to a layer that has left the
    // scene.
    sky::NotificationCenter::getInstance()->removeAllObservers(this);
    sky::Layer::onExit();
}

void GameLayer::cleanup() {
    Battle::current().endOn(this);
    sky::Layer::cleanup();
}

void GameLayer::schedulePlayer() {
    VexData* data = VexData::GetInstance();
    if (!data->m_FirstGodHelp) ShowFreeItemLayer();
    m_BattlePlayer->scheduleUpdate();
    schedule(&GameLayer::CreatYunShi, 10.0f, sky::kRepeatForever, 10.0f);
    if (data->m_StartChongCiTime > 0.0f) ControllerManager::getInstance()->ChongCi(data->m_StartChongCiTime);
}

void GameLayer::ShowFreeItemLayer(sky::Ref* /*sender*/) {
    FreeItemLayer* panel = FreeItemLayer::create();
    sky::Node* parent = m_FightLayer;
    // Without a HUD the panel still has to show, or the paused battle could never go on.
    if (!parent) parent = sky::Director::getInstance()->getRunningScene();
    if (!panel || !parent) {
        sky::log(sky::LogPriority::Error, "skyrend", "the first-battle gift panel cannot be shown");
        return;
    }
    parent->addChild(panel, 1000);
    panel->SetCallFunc(this, &GameLayer::SendItemSuccess);
    // The pause comes last, after the early return, so a panel that cannot be shown leaves the
    // battle running.
    sky::Director::getInstance()->pause();
}

void GameLayer::SendItemSuccess(sky::Ref* /*sender*/) {
    VexData* data = VexData::GetInstance();
    data->m_HeDanCount += 1;
    data->m_ChongCiCount += 1;
    // Lifts the panel's pause. While m_FirstGodHelp is false, the guide added below pauses the
    // engine a second time.
    sky::Director::getInstance()->resume();
    if (m_FightLayer) m_FightLayer->updateItemUI();
    if (!data->m_FirstGodHelp) {
        sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
        MaskingLayer* guide = MaskingLayer::create(2);
        // Pausing without an overlay to resume it would freeze the battle for good.
        if (!scene || !guide) {
            SKY_ERROR_LINE();
            return;
        }
        scene->addChild(guide, 1000);
        sky::Director::getInstance()->pause();
    }
}

void GameLayer::update(float dt) {
    if (isDie) return;
    GameController::update(dt, m_BattlePlayer);
}

void GameLayer::CreatYunShi(float /*dt*/) {
    VexData* data = VexData::GetInstance();
    // A tick that falls in a sprint is dropped, not postponed: the next chance is the next 10
    // second tick.
    if (data->m_IsChongCi) return;
    int row = GetRandValue<int>(8);
    if (data->m_CurLevel >= 8) {
        const int count = YunShiController::patternCount();
        // The draw below needs at least one row past the first eight. With 12 patterns it adds 0
        // to 3 to 8 and picks one of rows 8 to 11; rows 0 to 7 serve the earlier stages.
        if (count <= 8) {
            sky::log(sky::LogPriority::Error, "skyrend",
                     "meteorite.json has no pattern for stage 8 and later");
            return;
        }
        row = 8 + GetRandValue<int>(count - 8);
    }
    ControllerManager::getInstance()->m_pYunShiController->CreatYunShi(row);
}

void GameLayer::BossDie(sky::Ref* /*sender*/) {
    sky::AudioEngine* audio = sky::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("Star_Chaser.mp3", true);
    // Ends the hold before its time is up; the wave timers run on from the next gameMaster call.
    m_IsBossComing = false;
}

void GameLayer::gameMaster(float dt) {
    if (isDie) return;
    // With calls 0.3 seconds apart the hold lasts 27 of them, as 26 x 0.3 is only 7.8. The return
    // comes before the countdowns, so a hold delays the coming waves and does not use up their
    // time.
    if (m_IsBossComing) {
        m_BossComingTime -= dt;
        if (m_BossComingTime <= 0.0f) {
            m_BossComingTime = 8.0f;
            m_IsBossComing = false;
        }
        return;
    }
    VexData* data = VexData::GetInstance();
    data->m_LittlePlaneTime -= dt;
    data->m_BigPlaneTime -= dt;
    data->m_BossTime -= dt;
    // The timers are tested one by one, so a single call can launch a formation, a heavy craft and
    // a boss together. Each restarts from its full interval and the overshoot is dropped: 0.1 left
    // and a dt of 0.3 give -0.2, then the whole interval again.
    if (data->m_LittlePlaneTime <= 0.0f) {
        data->m_LittlePlaneTime = data->m_LittlePlaneInterval;
        SKY_LOG("Create Little Plane: %f, delte:%f", data->m_LittlePlaneTime, dt);
        launchFormation();
    }
    if (data->m_BigPlaneTime <= 0.0f) {
        data->m_BigPlaneTime = data->m_BigPlaneInterval;
        launchBigDude();
    }
    if (data->m_BossTime <= 0.0f) {
        data->m_BossTime = data->m_BossInterval;
        m_IsBossComing = true;
        launchBoss();
    }
}

void GameLayer::launchFormation() {
    // Draws of 1 and 2 give a leader formation and 0 a crossing one, so about two in three have a
    // leader.
    if (GetRandValue<int>(3) != 0) {
        launchLeaderFormation();
    } else {
        launchCrossingFormation();
    }
}

void GameLayer::launchLeaderFormation() {
    const sky::Vec2 base{0.0f, 1293.0f / 2.0f + 10.0f};
    float s0 = 0.0f;
    float s1 = 0.0f;
    // s0 and s1 are the height steps of the right and left wings. In four draws of five each wing
    // gets its own sign, which makes a V, an upturned V or a slanted line; otherwise both stay 0
    // and the craft fly abreast.
    if (GetRandValue<int>(5) != 0) {
        s0 = GetRandValue<int>(2) == 1 ? 60.0f : -60.0f;
        s1 = GetRandValue<int>(2) == 1 ? 60.0f : -60.0f;
    }
    for (int k = 1; k <= 2; ++k) {
        const float fk = static_cast<float>(k);
        auto* right = static_cast<Fodder*>(EnemyController::spawnEnemy(Kind_Fodder));
        // A craft that could not be spawned leaves its place empty and uncounted; the others still
        // launch.
        if (right) {
            // The base is at y 656.5, so with s0 = 60 the right wing stands at (120, 716.5) and
            // (240, 776.5).
            right->setPosition(base + sky::Vec2{120.0f * fk, s0 * fk});
            right->setMoveMode(0);
            right->setRotation3D(sky::Vec3{0.0f, 0.0f, 0.0f});
            countLaunch(Kind_Fodder);
        }
        auto* left = static_cast<Fodder*>(EnemyController::spawnEnemy(Kind_Fodder));
        if (left) {
            left->setPosition(base + sky::Vec2{-120.0f * fk, s1 * fk});
            left->setMoveMode(0);
            left->setRotation3D(sky::Vec3{0.0f, 0.0f, 0.0f});
            countLaunch(Kind_Fodder);
        }
    }
    auto* leader = static_cast<FodderLeader*>(EnemyController::spawnEnemy(Kind_FodderLeader));
    if (!leader) return;
    leader->loadData();
    leader->setPosition(base);
    leader->setRotation3D(sky::Vec3{0.0f, 0.0f, 0.0f});
    leader->setTarget(m_BattlePlayer);
    leader->setMoveMode(0);
    countLaunch(Kind_FodderLeader);
}

void GameLayer::launchCrossingFormation() {
    // The height lies within 517.2 of 350, so between -167.2 and 867.2.
    const sky::Vec2 base{-400.0f, static_cast<float>(1293.0 / 2.5 * (2.0 * rand01() - 1.0) + 350.0)};
    for (int k = 1; k <= 3; ++k) {
        const float fk = static_cast<float>(k);
        // One draw for both craft of a pair: a turn of 40 gives each a turn rate of 20 and a
        // rotation of -130.
        const float turn = static_cast<float>((2.0 * rand01() - 1.0) * 70.0);
        // The pairs open into a V above the base: the third stands 180 to either side and 180 up.
        const sky::Vec2 offsets[2] = {{60.0f * fk, 60.0f * fk}, {-60.0f * fk, 60.0f * fk}};
        Fodder* pair[2] = {};
        for (int side = 0; side < 2; ++side) {
            auto* craft = static_cast<Fodder*>(EnemyController::spawnEnemy(Kind_Fodder));
            if (!craft) continue;
            craft->setPosition(base + offsets[side]);
            craft->setTurnRate(turn * 0.5f);
            craft->setRotation(-turn - 90.0f);
            pair[side] = craft;
            countLaunch(Kind_Fodder);
        }
        // loadData runs only when both craft of the pair have their position, turn rate and
        // rotation.
        for (Fodder* craft : pair)
            if (craft) craft->loadData();
    }
}

// Truncation gives each quarter of the range one side: 0.6 x 4 = 2.4 becomes 2. r has to stay
// below 1 for the result to stay within 0..3.
int GameLayer::heavyStartSide(double r) { return static_cast<int>(r * 4.0); }

void GameLayer::launchBigDude() {
    const int c = heavyStartSide(rand01());
    sky::Vec2 start;
    switch (c) {
        case 0:
            start = {static_cast<float>(960.0 * rand01()), 1293.0f / 2.0f + 200.0f};
            break;
        case 1:
            start = {static_cast<float>(960.0 * rand01()), -200.0f};
            break;
        case 2:
            start = {-480.0f, static_cast<float>(1493.0 * rand01())};
            break;
        default:
            start = {960.0f, static_cast<float>(1493.0 * rand01())};
            break;
    }
    auto* craft = static_cast<BigDude*>(EnemyController::showCaseEnemy(Kind_BigDude));
    if (!craft) return;
    craft->setPosition(start);
    const float tx = static_cast<float>(760.0 / 2.5 * (2.0 * rand01() - 1.0));
    const float ty = static_cast<float>(1293.0 / 2.5 * rand01());
    const sky::Vec2 target{tx, ty};
    // The craft starts at up to four times its size, and the ScaleTo below brings it to 1 whatever
    // was drawn.
    craft->setScale(static_cast<float>(4.0 * rand01()));
    const float duration = static_cast<float>(rand01() + 1.0);
    // The angle points from the target back to the start. A start straight above the target gives
    // a = 90 and a z rotation of 0; one straight to its right gives a = 0 and a z rotation of 90.
    const sky::Vec2 away = start - target;
    const float a = std::atan2(away.y, away.x) * 57.29578f;
    craft->setRotation3D(sky::Vec3{300.0f, 0.0f, 90.0f - a});
    craft->loadData();
    // The Spawn lasts as long as its longest part, the rotation: a duration of 1.5 calls
    // showFinished after 1.7 seconds. The turn of -300 takes back the 300 degree tilt set above.
    // The callback receives the craft the sequence runs on, so the cast to BigDude holds.
    craft->runAction(sky::Sequence::create({
        sky::Spawn::create({
            sky::EaseSineOut::create(sky::MoveTo::create(duration, target)),
            sky::EaseSineOut::create(sky::ScaleTo::create(duration, 1.0f)),
            sky::EaseBackOut::create(sky::RotateBy::create(duration + 0.2f, sky::Vec3{-300.0f, 0.0f, 0.0f})),
        }),
        sky::CallFuncN::create([](sky::Node* node) { static_cast<BigDude*>(node)->showFinished(); }),
    }));
    countLaunch(Kind_BigDude);
}

void GameLayer::launchBoss() {
    AirCraft* boss = EnemyController::spawnEnemy(Kind_Boss);
    if (boss) {
        boss->loadData();
        sky::Director* director = sky::Director::getInstance();
        boss->setPosition(
            sky::Vec2{0.0f, director->getVisibleOrigin().y + director->getVisibleSize().height});
        SKY_ASSERT(boss->isVisible(), "boss->isVisible()");
        countLaunch(Kind_Boss);
    }
    sky::AudioEngine* audio = sky::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("Orbital Colossus_0.mp3", true);
    ScreenSounds::bossArrives();
    // Gives the hold its full length; gameMaster has already set m_IsBossComing before calling
    // here.
    m_BossComingTime = 8.0f;
}
