/*
 * Turns keys and pad input into touches. Action keys look for the panel or HUD shown in the
 * running scene and tap the middle of its button at once. Direction keys are only remembered in
 * m_HeldKeys; update reads them each frame together with the stick and drags a separate finger,
 * which goes down when flight starts and is lifted by endFlight. A host request to pause is
 * answered by the same kind of tap.
 */
#include "KeyPadControl.h"

#include <cmath>

#include "FightLayer.h"
#include "FreeItemLayer.h"
#include "GameLayer.h"
#include "GameOverLayer.h"
#include "MainLayer.h"
#include "MaskingLayer.h"
#include "PauseLayer.h"
#include "Player.h"
#include "RebornLayer.h"
#include "UseItemLayer.h"
#include "VexData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/PadInput.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

using sky::KeyCode;

// The first running node of type T in the running scene, depth first.
template <class T>
T* findShown(sky::Node* node) {
    // A node that is not running hides its whole subtree from the search, so panels that have left
    // the stage are not found.
    if (!node || !node->isRunning()) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (sky::Node* child : node->getChildren())
        if (T* hit = findShown<T>(child)) return hit;
    return nullptr;
}

template <class T>
T* findShown() {
    return findShown<T>(sky::Director::getInstance()->getRunningScene());
}

sky::MenuItem* firstMenuItem(sky::Node* node) { return findShown<sky::MenuItem>(node); }

// Taps the middle of a node; false when there is none.
bool tapNode(sky::Node* node) {
    // Null is accepted, so callers can pass a failed search straight in.
    if (!node || !node->isRunning()) return false;
    const sky::Size size = node->getContentSize();
    KeyPadControl::TapAt(node->convertToWorldSpace(sky::Vec2{size.width / 2.0f, size.height / 2.0f}));
    return true;
}

void tapPause() {
    // The pause panel is looked for first, so the same key pauses and then continues.
    if (PauseLayer* panel = findShown<PauseLayer>()) {
        tapNode(panel->getContinueItem());
        return;
    }
    if (FightLayer* hud = findShown<FightLayer>()) tapNode(hud->getPauseItem());
}

void tapItem(UseItemType type) {
    // Each item has its own layer in the HUD; the first menu item inside it is the button to tap.
    if (FightLayer* hud = findShown<FightLayer>()) tapNode(firstMenuItem(hud->getItemLayer(type)));
}

// The shown panel's main button, else the menu's start word.
void tapMain() {
    // The order is a priority: only the first panel found is tapped, even if others are on the
    // scene too.
    if (FreeItemLayer* gift = findShown<FreeItemLayer>()) {
        tapNode(firstMenuItem(gift));
    } else if (RebornLayer* revive = findShown<RebornLayer>()) {
        tapNode(firstMenuItem(revive));
    } else if (PauseLayer* pause = findShown<PauseLayer>()) {
        tapNode(pause->getContinueItem());
    } else if (GameOverLayer* settlement = findShown<GameOverLayer>()) {
        tapNode(settlement->getRestartItem());
    } else if (MainLayer* menu = findShown<MainLayer>()) {
        tapNode(menu->getStartWord());
    }
}

// Returns false with dx and dy at zero for a code that is no direction. Up is positive y.
bool isDirection(int code, float& dx, float& dy) {
    dx = dy = 0.0f;
    switch (code) {
        case KeyCode::Left:
        case 'a':
        case KeyCode::PadLeft:
            dx = -1.0f;
            return true;
        case KeyCode::Right:
        case 'd':
        case KeyCode::PadRight:
            dx = 1.0f;
            return true;
        case KeyCode::Up:
        case 'w':
        case KeyCode::PadUp:
            dy = 1.0f;
            return true;
        case KeyCode::Down:
        case 's':
        case KeyCode::PadDown:
            dy = -1.0f;
            return true;
        default:
            return false;
    }
}

// A battle in which the plane can be flown now.
bool flightPossible() {
    VexData* data = VexData::GetInstance();
    // m_Player must be tested for null before it is used, so the order of these conditions
    // matters.
    return !sky::Director::getInstance()->isPaused() && data->m_GameState == GameState_Fight &&
           data->m_Player && data->m_Player->alive() && data->m_Player->isRunning() && !GameLayer::isDie;
}

}  // namespace

bool KeyPadControl::init() {
    if (!sky::Node::init()) return false;
    auto* listener = sky::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](int code, sky::Event*) { onKeyPressed(code); };
    listener->onKeyReleased = [this](int code, sky::Event*) { onKeyReleased(code); };
    // Ties the listener to this node's place in the scene graph; both callbacks capture a raw
    // this.
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    scheduleUpdate();
    return true;
}

void KeyPadControl::onEnter() {
    sky::Node::onEnter();
    // The handler is static, so it needs no node. It is registered while this node is on stage and
    // cleared in onExit.
    sky::HostBridge::registerNative(sky::kAutoPauseNative, &KeyPadControl::PauseBattleIfRunning);
}

void KeyPadControl::onExit() {
    sky::HostBridge::registerNative(sky::kAutoPauseNative, nullptr);
    // Lifts the finger on leaving, so that no touch handler is left with a drag that does not end.
    endFlight();
    sky::Node::onExit();
}

void KeyPadControl::onKeyPressed(int code) {
    // Direction keys are stored here too and have no case below; update acts on them. Being a set,
    // it ignores key repeats.
    m_HeldKeys.insert(code);
    switch (code) {
        case 'p':
        case KeyCode::Space:
        case KeyCode::PadStart:
            tapPause();
            break;
        case '1':
        case KeyCode::PadX:
            tapItem(ItemHeDan);
            break;
        case '2':
        case KeyCode::PadY:
            tapItem(ItemChongCi);
            break;
        case '3':
        case KeyCode::PadB:
            tapItem(ItemReborn);
            break;
        case KeyCode::Enter:
        case KeyCode::PadA:
            tapMain();
            break;
        default:
            break;
    }
}

void KeyPadControl::onKeyReleased(int code) { m_HeldKeys.erase(code); }

sky::Vec2 KeyPadControl::flightVelocity() const {
    sky::Vec2 dir{0.0f, 0.0f};
    for (int code : m_HeldKeys) {
        float dx = 0.0f, dy = 0.0f;
        if (isDirection(code, dx, dy)) dir = dir + sky::Vec2{dx, dy};
    }
    // Opposite keys cancel; a diagonal is as fast as a straight line.
    dir.x = std::fmax(-1.0f, std::fmin(1.0f, dir.x));
    dir.y = std::fmax(-1.0f, std::fmin(1.0f, dir.y));
    dir = dir + sky::padStick();
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // Right and up together give (1, 1) with length 1.41, scaled to about (0.71, 0.71), or 424
    // units a second on each axis. Shorter vectors stay as they are, so a half-pushed stick flies
    // at half speed.
    if (length > 1.0f) dir = sky::Vec2{dir.x / length, dir.y / length};
    return sky::Vec2{dir.x * kFlightSpeed, dir.y * kFlightSpeed};
}

void KeyPadControl::update(float dt) {
    sky::Scene* scene = sky::Director::getInstance()->getRunningScene();
    const sky::Vec2 v = flightVelocity();
    // A drag belongs to the scene it began in. When the scene changes the finger is lifted first,
    // and a new one can go down on a later frame.
    if ((v.x == 0.0f && v.y == 0.0f) || !flightPossible() || (m_FingerDown && scene != m_FingerScene)) {
        endFlight();
        return;
    }
    auto* dispatcher = sky::Director::getInstance()->getEventDispatcher();
    if (!m_FingerDown) {
        // Down in the middle of the field, where no HUD control lies: the finger drags from
        // there, so only its motion counts.
        auto* director = sky::Director::getInstance();
        const sky::Size size = director->getVisibleSize();
        m_Finger = director->getVisibleOrigin() + sky::Vec2{size.width / 2.0f, size.height / 2.0f};
        m_FingerDown = true;
        m_FingerScene = scene;
        // Touch handlers need a Began before any Moved; the first Moved follows in the same frame.
        dispatcher->dispatchTouch(sky::TouchPhase::Began, kFlightFinger, m_Finger);
    }
    // At full speed a frame of 1/60 s moves the finger 10 units. The point is not held to the
    // screen.
    m_Finger = m_Finger + sky::Vec2{v.x * dt, v.y * dt};
    dispatcher->dispatchTouch(sky::TouchPhase::Moved, kFlightFinger, m_Finger);
}

void KeyPadControl::endFlight() {
    if (!m_FingerDown) return;
    // Cleared before the dispatch, so a nested call from a touch handler returns at once and Ended
    // is sent a single time.
    m_FingerDown = false;
    m_FingerScene = nullptr;
    // peekInstance may give null, in which case only the state is reset.
    if (sky::Director* director = sky::Director::peekInstance())
        director->getEventDispatcher()->dispatchTouch(sky::TouchPhase::Ended, kFlightFinger, m_Finger);
}

void KeyPadControl::TapAt(const sky::Vec2& point) {
    auto* dispatcher = sky::Director::getInstance()->getEventDispatcher();
    // The tap has its own finger id, so it can happen in the middle of a flight drag without
    // ending it.
    dispatcher->dispatchTouch(sky::TouchPhase::Began, kTapFinger, point);
    dispatcher->dispatchTouch(sky::TouchPhase::Ended, kTapFinger, point);
}

void KeyPadControl::PauseBattleIfRunning() {
    auto* director = sky::Director::getInstance();
    if (director->isPaused() || VexData::GetInstance()->m_GameState != GameState_Fight) return;
    // With one of these panels up the request is dropped, so a repeated request cannot tap the
    // button under an open pause panel.
    if (findShown<PauseLayer>() || findShown<RebornLayer>() || findShown<FreeItemLayer>() ||
        findShown<MaskingLayer>() || findShown<GameOverLayer>())
        return;
    if (FightLayer* hud = findShown<FightLayer>()) tapNode(hud->getPauseItem());
}
