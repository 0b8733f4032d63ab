/*
 * Builds a scene that exercises the engine's sprites, labels, menu, progress bar, clipping,
 * armature and 3D rotation. Small helpers each add one part, and those whose node is needed later
 * return it: the label goes to the menu callback, the bar and card to the animation. One scheduled
 * callback moves things from a shared clock. Registration puts the scene under the name "demo", so
 * it can be started by name as well as directly.
 */
#include "engine/platform/DemoScene.h"

#include <cmath>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/platform/DemoAssets.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace sky {
namespace {

// The bundled font when the Resources tree is there, else the system copy of the same font.
std::string demoFont() {
    // The bundled file is looked up through FileUtils, so the resource root must be set before the
    // scene is built.
    if (FileUtils::getInstance()->isFileExist("fonts/LiberationSans-Regular.ttf")) return "Arial.ttf";
    const char* system = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    std::error_code ec;
    return std::filesystem::exists(system, ec) ? system : "Arial.ttf";
}

void addBackground(Scene* scene) {
    // The negative z orders keep the fill and the grid behind the other parts, which use 0 or
    // more.
    scene->addChild(LayerColor::create(Color4B(18, 26, 52, 255)), -10);
    auto* grid = DrawNode::create();
    // Seventeen lines each way, borders included: 16 x 40 is 640 and 16 x 60 is 960, the area the
    // scene is laid out for.
    for (int i = 0; i <= 16; ++i) {
        grid->drawSegment(Vec2(i * 40.0f, 0), Vec2(i * 40.0f, 960), 1.0f, Color4F(0.3f, 0.4f, 0.6f, 0.5f));
        grid->drawSegment(Vec2(0, i * 60.0f), Vec2(640, i * 60.0f), 1.0f, Color4F(0.3f, 0.4f, 0.6f, 0.5f));
    }
    scene->addChild(grid, -9);
}

void addAtlasSprites(Scene* scene, const DemoAssets& assets) {
    // The frames have to be loaded first, since the sprites below ask for them by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets.atlasPlist);
    auto* ship = Sprite::createWithSpriteFrameName("demo_ship.png");
    ship->setPosition(160, 760);
    ship->setScale(1.5f);
    scene->addChild(ship, 0, kDemoShip);
    auto* star = Sprite::createWithSpriteFrameName("demo_star.png");
    star->setPosition(480, 760);
    scene->addChild(star, 0, kDemoStar);
    // Five small stars from x 250 to 390, turned 0 to 72 degrees, with opacity 120 to 240, which
    // stays inside a byte.
    for (int i = 0; i < 5; ++i) {
        auto* small = Sprite::createWithSpriteFrameName("demo_star.png");
        small->setPosition(250 + i * 35.0f, 700);
        small->setScale(0.4f);
        small->setRotation(i * 18.0f);
        small->setOpacity(uint8_t(120 + i * 30));
        scene->addChild(small);
    }
}

Label* addLabels(Scene* scene) {
    auto* title = Label::createWithSystemFont("Skyrend engine demo", demoFont(), 40, Size::ZERO,
                                              TextHAlignment::Center);
    title->setPosition(320, 890);
    scene->addChild(title, 1, kDemoTitle);
    auto* status =
        Label::createWithSystemFont("Tap the button", demoFont(), 26, Size(300, 0), TextHAlignment::Center);
    status->setPosition(320, 560);
    scene->addChild(status, 1, kDemoStatus);
    return status;
}

void addMenu(Scene* scene, const DemoAssets& assets, Label* status) {
    // The count is shared because the callback outlives this function and may be copied; copies
    // then go on counting together. The label is held as a plain pointer, so it must stay in the
    // scene as long as the button can be pressed.
    auto presses = std::make_shared<int>(0);
    auto* item = MenuItemImage::create(assets.button, assets.buttonPressed, [status, presses](Ref*) {
        ++*presses;
        status->setString("Pressed " + std::to_string(*presses) + (*presses == 1 ? " time" : " times"));
    });
    item->setPosition(320, 630);
    auto* menu = Menu::create({item});
    scene->addChild(menu, 2, kDemoMenu);
}

ProgressTimer* addBar(Scene* scene, const DemoAssets& assets) {
    // The frame is 4 larger than the back on each side: 166 to 474 around 170 to 470. The bar's
    // position (320, 500) is the middle of the back, 170 + 150 and 486 + 14, so changing one size
    // means moving all three.
    auto* frame = LayerColor::create(Color4B(230, 230, 240, 255), 308, 36);
    frame->setPosition(166, 482);
    scene->addChild(frame, 0);
    auto* back = LayerColor::create(Color4B(30, 30, 40, 255), 300, 28);
    back->setPosition(170, 486);
    scene->addChild(back, 0);
    auto* bar = ProgressTimer::create(Sprite::create(assets.bar));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(0);
    bar->setPosition(320, 500);
    scene->addChild(bar, 1, kDemoBar);
    return bar;
}

// A dark veil over the lower left with a round hole: what the guide overlay does.
void addClippingHole(Scene* scene) {
    auto* under = DrawNode::create();
    // Five by eight tiles of 64 x 55 cover 320 x 440, exactly the veil's size. Only tiles with an
    // even x + y are painted, which makes a checkerboard that shows through the hole.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            if ((x + y) % 2 == 0)
                under->drawSolidRect(Vec2(x * 64.0f, y * 55.0f), Vec2(x * 64.0f + 64, y * 55.0f + 55),
                                     Color4F(0.9f, 0.9f, 0.3f, 1));
    scene->addChild(under, 0);

    auto* stencil = DrawNode::create();
    // The centre (160, 220) is the middle of the 320 x 440 veil.
    stencil->drawSolidCircle(Vec2(160, 220), 90, 0, 48, Color4F(1, 1, 1, 1));
    auto* clip = ClippingNode::create(stencil);
    // Inverted, the veil is drawn outside the circle; otherwise it would fill just the circle.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 200), 320, 440));
    scene->addChild(clip, 3, kDemoHole);
}

void addArmature(Scene* scene, const DemoAssets& assets) {
    // Registers the armature's data, which has to come before it is created by name. The armature
    // and its movement share the name "demo_fx", as written by the asset code.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(assets.armatureFile);
    auto* fx = Armature::create("demo_fx");
    fx->getAnimation()->play("demo_fx");
    fx->setPosition(480, 330);
    fx->setScale(1.5f);
    scene->addChild(fx, 1, kDemoArmature);
}

Sprite* addCard(Scene* scene, const DemoAssets& assets) {
    auto* card = Sprite::create(assets.card);
    card->setPosition(480, 130);
    // Matches the animation at time 0, where the sine is 0, so the card doesn't jump on the first
    // update.
    card->setRotation3D(Vec3(35, 40, 15));
    scene->addChild(card, 1, kDemoCard);
    return card;
}

}  // namespace

Scene* createDemoScene() {
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    // The first call writes the files, so it must come before the helpers that load them.
    const DemoAssets& assets = demoAssets();
    addBackground(scene);
    addAtlasSprites(scene, assets);
    Label* status = addLabels(scene);
    addMenu(scene, assets, status);
    ProgressTimer* bar = addBar(scene, assets);
    addClippingHole(scene);
    addArmature(scene, assets);
    Sprite* card = addCard(scene, assets);
    // Found by tag because addAtlasSprites returns nothing; it therefore has to run after that
    // helper.
    auto* star = scene->getChildByTag(kDemoStar);

    // Everything moves so that a series of screenshots shows the frames advancing.
    auto elapsed = std::make_shared<float>(0.0f);
    // The nodes are captured as plain pointers. They are children of the scene whose timer uses
    // them, so removing one of them early would mean stopping this timer too.
    scene->schedule(
        [=](float dt) {
            *elapsed += dt;
            float t = *elapsed;
            // The bar fills in 4 s and starts over: at 5 s, 125 wraps to 25. The star turns a
            // quarter each second and the card swings between 20 and 60 degrees.
            bar->setPercentage(std::fmod(t * 25.0f, 100.0f));
            star->setRotation(t * 90.0f);
            card->setRotation3D(Vec3(35, 40 + 20 * std::sin(t), 15));
        },
        0.0f, "demo.animate");
    return scene;
}

// Has to run before a scene is looked up by name, or "demo" is unknown; configureEngine calls it
// ahead of the launch.
void registerDemoScene() {
    SceneRegistry::add("demo", [] { return createDemoScene(); });
}

}  // namespace sky
