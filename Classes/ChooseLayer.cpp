/*
 * Builds the plane selection screen and handles its two kinds of tap. init() lays out the fixed
 * parts, then chooseInfo() adds a frame, picture and description for each plane, and myListen()
 * blocks touches meant for whatever lies below. A tap on a slot goes to choose(), which stores the
 * index in VexData and saves it straight away, so confirming only leaves the screen. That exit
 * runs from yes() through a short button animation to yesCallback(), which switches to MainLayer.
 */
#include "ChooseLayer.h"

#include <cstdio>
#include <vector>

#include "ConfigIds.h"
#include "MainLayer.h"
#include "MainMenuScene.h"
#include "PlaneKinds.h"
#include "ScreenSounds.h"
#include "VexData.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kSlotX = 130.0f;

// Per-plane adjustments, indexed like kPlaneKinds. A row left out would be zero-filled, and its
// scale of 0 would hide the plane.
struct PlanePlace {
    float x;
    float dy;  // above the slot's reference height
    float scale;
};

constexpr PlanePlace kPlanes[kPlaneCount] = {{120, 0, 1.0f}, {130, 0, 1.1f}, {115, 10, 1.0f}};

}  // namespace

// Slots go down from the top in steps of 210: at a visible height of 960 they lie at 695, 485 and
// 275. The marker uses the same heights, so it stays level with its slot.
float ChooseLayer::slotY(int index) {
    return sky::Director::getInstance()->getVisibleSize().height - 265.0f - 210.0f * index;
}

bool ChooseLayer::init() {
    if (!sky::Layer::init()) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const sky::Vec2 origin = director->getVisibleOrigin();

    if (sky::Sprite* title = sky::Sprite::createWithSpriteFrameName("ctitle.png")) {
        title->setPosition(245, size.height - 70);
        addChild(title, 1);
    }
    if (sky::Sprite* back = sky::Sprite::createWithSpriteFrameName("cback.png")) {
        back->setPosition(size.width / 2, size.height / 2 + 5);
        addChild(back, 1);
    }

    m_pConfirm = sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName("c_xuanze01.png"),
                                             sky::Sprite::createWithSpriteFrameName("c_xuanze02.png"),
                                             ScreenSounds::clicking([this](sky::Ref* s) { yes(s); }));
    // The title, background and marker may be missing, but the confirm button is the way out of
    // this screen, so without it the layer fails.
    if (!m_pConfirm) return false;
    m_pConfirm->setPosition(size.width / 2, 70);
    sky::Menu* confirm = sky::Menu::create({m_pConfirm});
    if (!confirm) return false;
    confirm->setPosition(origin);
    addChild(confirm, 1);

    m_pMarker = sky::Sprite::createWithSpriteFrameName("select_01.png");
    if (m_pMarker) {
        m_pMarker->setPosition(kSlotX, slotY(VexData::GetInstance()->GetPlaneIndex()));
        addChild(m_pMarker, 2);
    }

    chooseInfo();
    myListen();
    return true;
}

// Draw order comes from the z values: the marker at 2 lies under the slot frames and text
// backgrounds at 3, with the planes at 4 and the descriptions at 5 on top. A picture that can't be
// made is skipped, leaving its pointer null and the other slots usable.
void ChooseLayer::chooseInfo() {
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    const sky::Vec2 origin = sky::Director::getInstance()->getVisibleOrigin();
    VexData* data = VexData::GetInstance();
    std::vector<sky::MenuItem*> slots;

    for (int i = 0; i < kPlaneCount; ++i) {
        const float y = slotY(i);
        m_pPlanes[i] = sky::Sprite::create(kPlaneKinds[static_cast<size_t>(i)].art);
        if (m_pPlanes[i]) {
            m_pPlanes[i]->setRotation(-30.0f);
            m_pPlanes[i]->setScale(kPlanes[i].scale);
            m_pPlanes[i]->setPosition(kPlanes[i].x, y + kPlanes[i].dy);
            addChild(m_pPlanes[i], 4);
        }

        // One picture, pressed or not: a null pressed image shows the normal one.
        m_pSlots[i] =
            sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName("ckuang.png"), nullptr,
                                        ScreenSounds::clicking([this, i](sky::Ref* s) { choose(s, i); }));
        if (m_pSlots[i]) {
            m_pSlots[i]->setPosition(kSlotX, y);
            slots.push_back(m_pSlots[i]);
        }

        if (sky::Sprite* textBack = sky::Sprite::createWithSpriteFrameName("c_back.png")) {
            textBack->setPosition(size.width / 2 + 100, y);
            addChild(textBack, 3);
        }
        sky::Label* text = sky::Label::createWithSystemFont(
            data->GetConfigData_String(kPlaneKinds[static_cast<size_t>(i)].description), "Arial.ttf", 24,
            sky::Size::ZERO, sky::TextHAlignment::Left, sky::TextVAlignment::Top);
        if (text) {
            text->setDimensions(320, 0);
            text->setPosition(size.width / 2 + 100, y);
            addChild(text, 5);
        }
    }

    if (sky::Menu* menu = sky::Menu::createWithArray(slots)) {
        menu->setPosition(origin);
        addChild(menu, 3);
    }
}

// The choice is stored and saved even when there is no marker to move.
void ChooseLayer::choose(sky::Ref* /*sender*/, int index) {
    if (index < 0 || index > 2) return;
    VexData* data = VexData::GetInstance();
    data->m_PlayerPlaneIndex = index;
    data->SaveData();
    if (m_pMarker) m_pMarker->setPosition(kSlotX, slotY(index));
}

// The button pulses for 0.3 s before the switch. Another tap in that time starts a second sequence
// with its own yesCallback().
void ChooseLayer::yes(sky::Ref* /*sender*/) {
    if (!m_pConfirm) return;
    m_pConfirm->runAction(sky::Sequence::create(
        {sky::ScaleTo::create(0.1f, 1.1f), sky::ScaleTo::create(0.1f, 0.9f), sky::ScaleTo::create(0.1f, 1.0f),
         sky::CallFunc::create([this] { yesCallback(); })}));
}

// The flag goes up before the switch, so later callbacks from repeated taps do nothing.
void ChooseLayer::yesCallback() {
    if (m_Leaving) return;
    m_Leaving = true;
    SwitchPanel<MainLayer>(this);
}

void ChooseLayer::myListen() {
    // Menus take their touches first; every other touch ends here.
    sky::EventListenerTouchOneByOne* listener = sky::EventListenerTouchOneByOne::create();
    // Both settings are needed: returning true claims the touch, and only a claimed touch is
    // swallowed.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](sky::Touch*, sky::Event*) { return true; };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
}
