/*
 * Shows the pause panel with its continue and back buttons and keeps touches from the battle
 * beneath. Both buttons resume the director and the music; continuing then just drops the panel,
 * while going back also ends the battle, removes the player and replaces the scene with a new
 * menu. The two handlers share m_Leaving, so whichever runs first shuts out the other.
 */
#include "PauseLayer.h"

#include "Battle.h"
#include "MainMenuScene.h"
#include "PanelTouches.h"
#include "Player.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

bool PauseLayer::init() {
    if (!sky::Layer::init()) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();

    sky::Sprite* back = sky::Sprite::createWithSpriteFrameName("pback.png");
    back->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(back, 1);

    m_pContinueItem =
        sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName("button2_01.png"),
                                    sky::Sprite::createWithSpriteFrameName("button2_02.png"),
                                    ScreenSounds::clicking([this](sky::Ref* s) { continueCallback(s); }));
    m_pBackItem =
        sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName("button1_01.png"),
                                    sky::Sprite::createWithSpriteFrameName("button1_02.png"),
                                    ScreenSounds::clicking([this](sky::Ref* s) { backCallback(s); }));
    // Collects only the items that were created, so the menu is never handed a null entry.
    std::vector<sky::MenuItem*> items;
    if (m_pContinueItem) {
        m_pContinueItem->setPosition(size.width / 2.0f, size.height / 2.0f + 50.0f);
        items.push_back(m_pContinueItem);
    }
    if (m_pBackItem) {
        m_pBackItem->setPosition(size.width / 2.0f, size.height / 2.0f - 50.0f);
        items.push_back(m_pBackItem);
    }
    if (sky::Menu* menu = sky::Menu::createWithArray(items)) {
        // Item positions are computed from the visible size alone; this shift adds the visible
        // area's origin.
        menu->setPosition(director->getVisibleOrigin());
        addChild(menu, 1);
    }

    ListenToTouches(this);
    return true;
}

// Returning true claims the touch for the swallowing listener; the moves and the end that follow
// are deliberately ignored.
bool PauseLayer::onTouchBegan(sky::Touch* /*touch*/, sky::Event* /*event*/) { return true; }
void PauseLayer::onTouchMoved(sky::Touch* /*touch*/, sky::Event* /*event*/) {}
void PauseLayer::onTouchEnded(sky::Touch* /*touch*/, sky::Event* /*event*/) {}

void PauseLayer::continueCallback(sky::Ref* /*sender*/) {
    if (m_Leaving) return;
    m_Leaving = true;
    // Removal may drop the last reference to this panel, so the lines after it use singletons and
    // no members.
    removeFromParentAndCleanup(true);
    sky::Director::getInstance()->resume();
    sky::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void PauseLayer::backCallback(sky::Ref* /*sender*/) {
    if (m_Leaving) return;
    m_Leaving = true;
    // Resumed before the scene change, so that the menu does not start under a paused director.
    sky::Director::getInstance()->resume();
    sky::AudioEngine::getInstance()->resumeBackgroundMusic();

    VexData* data = VexData::GetInstance();
    data->m_GameState = GameState_Over;
    Battle::current().end();
    // Held in a local because the player's onExit clears m_Player during the removal.
    if (Player* player = data->m_Player) player->removeFromParentAndCleanup(true);

    // Built last: the menu scene sets its own game state and music.
    sky::Scene* menu = MainMenuScene::createScene();
    if (!menu) {
        SKY_ERROR_LINE();
        m_Leaving = false;  // the player may press again
        return;
    }
    sky::Director::getInstance()->replaceScene(menu);
}
