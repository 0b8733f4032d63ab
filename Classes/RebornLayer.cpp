/*
 * Dims the battle, offers a pulsing revive button and drains a bar until time is up. There are two
 * ways out: the button leads to reLive_callback, which spends an item from the VexData profile and
 * removes the layer, while the end of the bar's action sequence leads to rebornEnd, which passes
 * the parent and this layer to EndBattleOn. Both start from nodes inside this layer.
 */
#include "RebornLayer.h"

#include "GameControllers.h"
#include "HelloWorld.h"
#include "PanelTouches.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/ProgressTo.h"
#include "engine/render/Sprite.h"

namespace {
constexpr float kCountdownSeconds = 3.0f;
}  // namespace

bool RebornLayer::init() {
    if (!sky::LayerColor::initWithColor(sky::Color4B{0, 0, 0, 80})) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();

    sky::Sprite* panel = sky::Sprite::createWithSpriteFrameName("game_fuhuo01.png");
    panel->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(panel, 19);

    sky::MenuItemSprite* button =
        sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName("60019.png"), nullptr,
                                    [this](sky::Ref*) { reLive_callback(); });
    if (button) {
        // From its starting scale the button grows to 1.5, then swings between 1.5 and 1.1, one
        // second for each full round.
        button->runAction(sky::RepeatForever::create(
            sky::Sequence::create({sky::ScaleTo::create(0.5f, 1.5f), sky::ScaleTo::create(0.5f, 1.1f)})));
        if (sky::Menu* menu = sky::Menu::create({button})) {
            const sky::Size win = director->getWinSize();
            menu->setPosition(win.width / 2.0f, win.height / 2.0f);
            addChild(menu, 20);
        }
    }

    // Only the starting value: ProgressTo changes the bar's own percentage, so getPercent() stays
    // at 100 during the countdown.
    m_Percent = 100;
    m_Bar = sky::ProgressTimer::create(sky::Sprite::createWithSpriteFrameName("game_fuhuo02.png"));
    if (!m_Bar) return false;
    m_Bar->setType(sky::ProgressTimer::Type::Bar);
    // A midpoint at the left edge and a change rate of 1 in x and 0 in y make the bar shrink
    // towards the left at full height.
    m_Bar->setMidpoint(sky::Vec2{0.0f, 0.5f});
    m_Bar->setBarChangeRate(sky::Vec2{1.0f, 0.0f});
    m_Bar->setPercentage(static_cast<float>(m_Percent));
    m_Bar->setPosition(size.width / 2.0f, size.height / 2.0f - 57.0f);
    addChild(m_Bar, 999);
    // The countdown runs on the bar, a child of the panel: removing the panel stops it.
    m_Bar->runAction(sky::Sequence::create(
        {sky::ProgressTo::create(kCountdownSeconds, 0.0f), sky::CallFunc::create([this] { rebornEnd(); })}));

    ListenToTouches(this);
    return true;
}

bool RebornLayer::onTouchBegan(sky::Touch* /*touch*/, sky::Event* /*event*/) { return true; }
void RebornLayer::onTouchMoved(sky::Touch* /*touch*/, sky::Event* /*event*/) {}
void RebornLayer::onTouchEnded(sky::Touch* /*touch*/, sky::Event* /*event*/) {}

void RebornLayer::reLive_callback() {
    VexData* data = VexData::GetInstance();
    // Nobody to bring back: spend nothing and end the battle as when the time runs out.
    if (!data->m_Player) {
        rebornEnd();
        return;
    }
    // The panel only opens with an item in hand; never spend one that is not there.
    if (data->m_rebornCount <= 0) return;
    // The item is taken and saved before the revive, so the stored count already includes it when
    // play goes on.
    data->m_rebornCount -= 1;
    data->SaveData();
    ControllerManager::getInstance()->ReLive();
    ScreenSounds::revive();
    // Comes last, because dropping the parent's reference can destroy this layer; no member may be
    // used after it.
    removeFromParentAndCleanup(true);
}

void RebornLayer::rebornEnd() {
    sky::Node* parent = getParent();
    if (!parent) return;
    // Holds the layer until this function returns, even if EndBattleOn takes it off its parent.
    sky::RefPtr<RebornLayer> keep(this);
    EndBattleOn(parent, this);
}
