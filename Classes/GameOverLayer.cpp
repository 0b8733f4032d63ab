#include "GameOverLayer.h"

#include <cstdio>
#include <new>

#include "VexData.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"

GameOverLayer* GameOverLayer::create(int mode) {
    auto* layer = new (std::nothrow) GameOverLayer();
    if (!layer) return nullptr;
    layer->m_Mode = mode;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameOverLayer::init() {
    if (!sky::Layer::init()) return false;
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    if (sky::LayerColor* shade = sky::LayerColor::create(sky::Color4B{0, 0, 0, 160})) addChild(shade);
    if (sky::Label* title = sky::Label::createWithSystemFont("game over", "Arial.ttf", 48)) {
        title->setPosition(sky::Vec2{size.width / 2.0f, size.height / 2.0f + 40.0f});
        addChild(title, 1);
    }
    char text[64];
    std::snprintf(text, sizeof text, "score %d", VexData::GetInstance()->m_CurScore);
    if (sky::Label* score = sky::Label::createWithSystemFont(text, "Arial.ttf", 32)) {
        score->setPosition(sky::Vec2{size.width / 2.0f, size.height / 2.0f - 30.0f});
        addChild(score, 1);
    }
    // Full-screen panels swallow every touch beneath them.
    sky::EventListenerTouchOneByOne* listener = sky::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](sky::Touch*, sky::Event*) { return true; };
    sky::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}
