/*
 * Builds the main menu screen: a pulsing start word, a title with a light sweep, a bobbing plane
 * and three buttons. A button tap plays a short press animation, and only its last step switches
 * to the panel. A touch that no button takes opens the shop panel through a listener tied to the
 * start word. init therefore has to create the artwork before the buttons and the listener.
 */
#include "MainLayer.h"

#include <cstdio>
#include <string>

#include "ChooseLayer.h"
#include "MainMenuScene.h"
#include "MaskingLayer.h"
#include "ScreenSounds.h"
#include "SettingLayer.h"
#include "ShopLayer.h"
#include "VexData.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

// The action is wrapped by ScreenSounds::clicking, so callers pass only what the button should do.
sky::MenuItemSprite* button(const char* normal, const char* pressed, sky::MenuCallback action) {
    return sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName(normal),
                                       sky::Sprite::createWithSpriteFrameName(pressed),
                                       ScreenSounds::clicking(std::move(action)));
}

sky::Animate* flameAnimation() {
    auto* animation = sky::Animation::create();
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        // Gives ZYWY00001.png to ZYWY00005.png, the same files LoadingScene puts in the texture
        // cache. The pattern fits single digits only.
        std::snprintf(name, sizeof name, "Item/ZYWY0000%01d.png", i);
        animation->addSpriteFrameWithFile(name);
    }
    // Five frames at 1/60 s make one pass of about 0.08 s.
    animation->setDelayPerUnit(1.0f / 60.0f);
    animation->setRestoreOriginalFrame(true);
    return sky::Animate::create(animation);
}

}  // namespace

bool MainLayer::init() {
    if (!sky::Layer::init()) return false;
    // The guide is shown while m_FirstGodHelp is unset; order 1000 puts it above the rest of this
    // layer.
    if (!VexData::GetInstance()->m_FirstGodHelp) {
        if (MaskingLayer* guide = MaskingLayer::create(0)) addChild(guide, 1000);
    }
    addArtwork();
    // The menu and the start word both use order 20, so the menu lies on top only because it is
    // added later. Swapping these two calls would change which one gets a touch first.
    addButtons();
    listenForEmptyTaps();
    return true;
}

void MainLayer::addArtwork() {
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;

    m_pStartWord = sky::Sprite::createWithSpriteFrameName("Word_start.png");
    m_pStartWord->setPosition(w / 2, 250);
    m_pStartWord->setScale(0.8f);
    // Fades down to 80 and back to 255, one pulse a second, without vanishing completely.
    m_pStartWord->runAction(sky::RepeatForever::create(
        sky::Sequence::create({sky::FadeTo::create(0.5f, 80), sky::FadeTo::create(0.5f, 255)})));
    addChild(m_pStartWord, 20);

    auto* title = sky::Sprite::createWithSpriteFrameName("biaoti01.png");
    title->setPosition(w / 2, h - 140);
    addChild(title, 1);

    auto* sweep = sky::Armature::create("MingZiSaoGuang");
    sweep->getAnimation()->playWithIndex(0);
    sweep->setPosition(0, h - 54);
    addChild(sweep, 2);

    // An empty sprite that serves as a common parent, so one action moves plane and flame
    // together.
    auto* planeGroup = sky::Sprite::create();
    auto* plane = sky::Sprite::createWithSpriteFrameName("feiji.png");
    plane->setPosition(w / 2, h / 2 + 40);
    plane->setScale(0.6f);
    planeGroup->addChild(plane, 1);

    auto* flame = sky::Sprite::create();
    flame->setPosition(w / 2 + 90, h / 2 + 60);
    flame->setScale(1.2f);
    sky::Animate* burn = flameAnimation();
    // Playing the frames forward and then backward makes the loop flicker without a jump from the
    // last frame to the first.
    flame->runAction(sky::RepeatForever::create(sky::Sequence::create({burn, burn->reverse()})));
    planeGroup->addChild(flame, 0);

    // The targets are absolute, 10 above and 10 below the parent's origin, so the bobbing cannot
    // drift however long it runs.
    planeGroup->runAction(sky::RepeatForever::create(sky::Sequence::create(
        {sky::MoveTo::create(0.9f, sky::Vec2(0, 10)), sky::MoveTo::create(0.9f, sky::Vec2(0, -10))})));
    addChild(planeGroup, 0);
}

void MainLayer::addButtons() {
    const sky::Size visible = sky::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    m_pJikuItem = button("s_jiku01.png", "s_jiku02.png", [this](sky::Ref* sender) { jiku(sender); });
    m_pJikuItem->setPosition(w / 2 - 200, 100);
    m_pShopItem = button("b_shop01.png", "b_shop02.png", [this](sky::Ref* sender) { shop(sender); });
    m_pShopItem->setPosition(w / 2, 100);
    m_pSheZhiItem = button("s_shezhi01.png", "s_shezhi02.png", [this](sky::Ref* sender) { shezhi(sender); });
    m_pSheZhiItem->setPosition(w / 2 + 200, 100);

    m_pMenu = sky::Menu::create({m_pJikuItem, m_pShopItem, m_pSheZhiItem});
    // Puts the menu at the visible corner, so the button positions above count from there. On a
    // width of 640 they lie at x = 120, 320 and 520.
    m_pMenu->setPosition(sky::Director::getInstance()->getVisibleOrigin());
    addChild(m_pMenu, 20);
}

void MainLayer::listenForEmptyTaps() {
    // The menu lies above the start word and swallows touches on its buttons, so this listener
    // only sees touches that no button took.
    auto* listener = sky::EventListenerTouchOneByOne::create();
    // The touch is left for listeners further down as well.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](sky::Touch*, sky::Event*) {
        // The position is not checked, so a touch beside the start word counts too. The Enter key
        // in KeyPadControl arrives here by tapping the word's middle.
        SwitchPanel<ShopLayer>(this);
        return true;
    };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               m_pStartWord);
}

// Swells the item to 1.1, dips to 0.9, returns to 1.0 and then calls `then`. The callback comes
// firstStep + 0.2 s after the tap: 0.3 s for jiku, 0.4 s for the other two.
void MainLayer::runPressAnimation(sky::Node* item, float firstStep, void (MainLayer::*then)()) {
    item->runAction(sky::Sequence::create({sky::ScaleTo::create(firstStep, 1.1f),
                                           sky::ScaleTo::create(0.1f, 0.9f), sky::ScaleTo::create(0.1f, 1.0f),
                                           sky::CallFunc::create([this, then] { (this->*then)(); })}));
}

void MainLayer::jiku(sky::Ref*) { runPressAnimation(m_pJikuItem, 0.1f, &MainLayer::jiku_callback); }

void MainLayer::shop(sky::Ref*) { runPressAnimation(m_pShopItem, 0.2f, &MainLayer::shop_callback); }

void MainLayer::shezhi(sky::Ref*) { runPressAnimation(m_pSheZhiItem, 0.2f, &MainLayer::shezhi_callback); }

// These callbacks run as the last step of the press animation, so the button is back at its normal
// size when the panel switches.
void MainLayer::jiku_callback() { SwitchPanel<ChooseLayer>(this); }

void MainLayer::shop_callback() { SwitchPanel<ShopLayer>(this); }

void MainLayer::shezhi_callback() { SwitchPanel<SettingLayer>(this); }
