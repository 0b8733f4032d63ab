#include "RebornLayer.h"

#include "GameControllers.h"
#include "HelloWorld.h"
#include "VexData.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

bool RebornLayer::init() {
    if (!sky::LayerColor::initWithColor(sky::Color4B{0, 0, 0, 80})) return false;
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();

    sky::Sprite* face = sky::Sprite::createWithSpriteFrameName("60019.png");
    sky::MenuItemSprite* button =
        sky::MenuItemSprite::create(face, nullptr, [this](sky::Ref*) { reLive_callback(); });
    if (button) {
        button->runAction(sky::RepeatForever::create(
            sky::Sequence::create({sky::ScaleTo::create(0.5f, 1.5f), sky::ScaleTo::create(0.5f, 1.1f)})));
        sky::Menu* menu = sky::Menu::create({button});
        if (menu) {
            menu->setPosition(sky::Vec2{size.width / 2.0f, size.height / 2.0f});
            addChild(menu, 20);
        }
    }

    m_Percent = 100;
    sky::Sprite* fill = sky::Sprite::createWithSpriteFrameName("game_fuhuo02.png");
    m_Bar = fill ? sky::ProgressTimer::create(fill) : nullptr;
    if (m_Bar) {
        m_Bar->setType(sky::ProgressTimer::Type::Bar);
        m_Bar->setMidpoint(sky::Vec2{0.0f, 0.5f});
        m_Bar->setBarChangeRate(sky::Vec2{1.0f, 0.0f});
        m_Bar->setPercentage(100.0f);
        m_Bar->setPosition(sky::Vec2{size.width / 2.0f, size.height / 2.0f - 57.0f});
        addChild(m_Bar, 999);
    }
    // The countdown runs on the panel itself, so removing the panel stops it.
    runAction(sky::Sequence::create({sky::DelayTime::create(3.0f), sky::CallFunc::create([this] { rebornEnd(); })}));

    sky::EventListenerTouchOneByOne* listener = sky::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](sky::Touch*, sky::Event*) { return true; };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void RebornLayer::reLive_callback() {
    VexData* data = VexData::GetInstance();
    if (data->m_rebornCount <= 0) return;
    data->m_rebornCount -= 1;
    data->SaveData();
    ControllerManager::getInstance()->ReLive();
    removeFromParentAndCleanup(true);
}

void RebornLayer::rebornEnd() {
    sky::Node* parent = getParent();
    if (!parent) return;
    sky::RefPtr<RebornLayer> keep(this);
    removeFromParentAndCleanup(true);
    EndBattleOn(parent);
}
