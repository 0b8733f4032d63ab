/*
 * Shows the results of a finished battle and leads on to the menu or the shop. init builds the
 * panel and the buttons; the panel's pop-in ends in ShowScore, which credits the gold, raises the
 * records, saves them and slides the numbers in. A button press plays a short animation and then
 * runs its exit. Both ways out, backtomenu and openShop, call ShowScore themselves, so leaving
 * before the panel has settled still credits the battle, and only once. m_Leaving stops a second
 * exit once one has gone through.
 */
#include "GameOverLayer.h"

#include <cstdint>
#include <new>
#include <string>

#include "BaseDef.h"
#include "Bullet.h"
#include "ConfigIds.h"
#include "GameControllers.h"
#include "GameInt.h"
#include "MainMenuScene.h"
#include "MaskingLayer.h"
#include "PanelTouches.h"
#include "PlaneKinds.h"
#include "ScreenSounds.h"
#include "ShopLayer.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/render/Label.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kNumberStartX = 1000.0f;
constexpr float kHintLineWidth = 510.0f;

sky::MenuItemSprite* frameButton(const char* normal, const char* pressed,
                                 std::function<void(sky::Ref*)> callback) {
    return sky::MenuItemSprite::create(sky::Sprite::createWithSpriteFrameName(normal),
                                       sky::Sprite::createWithSpriteFrameName(pressed),
                                       ScreenSounds::clicking(std::move(callback)));
}

// Every live enemy back to its pool and the bullet list emptied before the battle is left.
void emptyBattleLists() {
    EnemyController::clear();
    sky::RefVector<Bullet>& bullets = BulletController::bullets;
    // Counts down so that each erase takes the last element and moves no others. Testing i before
    // lowering it keeps the unsigned index from wrapping, also when the list is empty.
    for (size_t i = bullets.size(); i-- > 0;) bullets.erase(i);
    bullets.clear();
}

}  // namespace

GameOverLayer* GameOverLayer::create(int kind) {
    return sky::createObjectPrepared<GameOverLayer>([kind](GameOverLayer& layer) { layer.m_Kind = kind; });
}

bool GameOverLayer::init() {
    if (!sky::LayerColor::initWithColor(sky::Color4B{0, 0, 0, 80})) return false;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const float w = size.width;
    const float h = size.height;
    VexData* data = VexData::GetInstance();

    if (!data->m_FirstGodHelp) {
        if (MaskingLayer* guide = MaskingLayer::create(1)) addChild(guide, 1000);
    }

    sky::Sprite* panel = sky::Sprite::createWithSpriteFrameName("settlement01.png");
    panel->setPosition(w / 2.0f, h / 2.0f + 125.0f);
    panel->setScale(0.2f);
    addChild(panel, 1);
    // The pop-in takes 0.2 + 0.1 + 0.1 = 0.4 seconds before the score is worked out and shown.
    panel->runAction(sky::Sequence::create(
        {sky::ScaleTo::create(0.2f, 1.1f), sky::ScaleTo::create(0.1f, 0.9f), sky::ScaleTo::create(0.1f, 1.0f),
         sky::CallFunc::create([this] { ShowScore(); })}));

    // The plane index has to be a valid place in kPlaneKinds; a negative one would turn into a
    // huge size_t.
    sky::Sprite* plane = sky::Sprite::create(kPlaneKinds[static_cast<size_t>(data->GetPlaneIndex())].art);
    plane->setScale(1.5f);
    plane->setRotation(-30.0f);
    plane->setPosition(w / 2.0f - 190.0f, h / 2.0f + 110.0f);
    addChild(plane, 2);

    m_pHomeItem =
        frameButton("b_shouye01.png", "b_shouye02.png", [this](sky::Ref* s) { backtomenu_callback(s); });
    m_pRestartItem = frameButton("b_chongxinkaishi01.png", "b_chongxinkaishi02.png",
                                 [this](sky::Ref* s) { playagain_callback(s); });
    m_pShopItem = frameButton("b_shop01.png", "b_shop02.png", [this](sky::Ref* s) { shop_callback(s); });
    if (m_pHomeItem) m_pHomeItem->setPosition(w / 2.0f - 250.0f, 65.0f);
    if (m_pRestartItem) m_pRestartItem->setPosition(w / 2.0f, 130.0f);
    if (m_pShopItem) m_pShopItem->setPosition(w / 2.0f + 250.0f, 65.0f);
    // Only buttons that were really built go into the menu, so it gets no null items.
    std::vector<sky::MenuItem*> items;
    for (sky::MenuItem* item :
         {static_cast<sky::MenuItem*>(m_pHomeItem), static_cast<sky::MenuItem*>(m_pRestartItem),
          static_cast<sky::MenuItem*>(m_pShopItem)})
        if (item) items.push_back(item);
    if (sky::Menu* menu = sky::Menu::createWithArray(items)) {
        // The button positions above are worked out from the visible size alone, so the menu
        // itself is moved to the visible origin.
        menu->setPosition(director->getVisibleOrigin());
        addChild(menu);
    }

    ListenToTouches(this);
    return true;
}

// Returning true claims the touch for this screen; the moves and the release that follow need no
// action.
bool GameOverLayer::onTouchBegan(sky::Touch* /*touch*/, sky::Event* /*event*/) { return true; }
void GameOverLayer::onTouchMoved(sky::Touch* /*touch*/, sky::Event* /*event*/) {}
void GameOverLayer::onTouchEnded(sky::Touch* /*touch*/, sky::Event* /*event*/) {}

void GameOverLayer::ShowScore() {
    if (m_ScoreShown) return;
    // Set before any crediting, because a second pass would add the battle's gold to m_Gold again.
    m_ScoreShown = true;
    VexData* data = VexData::GetInstance();
    const sky::Size size = sky::Director::getInstance()->getVisibleSize();
    const float w = size.width;
    const float h = size.height;

    // The sum is made in 64 bits, where three int values with these weights cannot overflow, and
    // then held to int's range. Distance 1500, score 800 and gold 30 give 1500 + 1600 + 300 =
    // 3400.
    data->m_FinalScore = SaturatingSum(int64_t{data->m_CurDistance} + 2 * int64_t{data->m_CurScore} +
                                       10 * int64_t{data->m_CurGold});
    // Counts back from the last hint id: a draw of 0 picks the last one, a draw of 2 the one two
    // before it.
    int hintId = static_cast<int>(Config_HintLast) - GetRandValue<int>(kConfigHintCount);
    addNumber(data->m_FinalScore, {w / 2.0f + 15.0f, h / 2.0f + 160.0f}, h / 2.0f + 160.0f);
    addNumber(data->m_CurDistance, {w / 2.0f + 15.0f, h / 2.0f + 68.0f}, h / 2.0f + 68.0f);

    data->m_Gold = SaturatingAdd(data->m_Gold, data->m_CurGold);
    data->SaveData();
    addNumber(data->m_CurGold, {w / 2.0f + 15.0f, h / 2.0f - 18.0f}, h / 2.0f - 18.0f);

    // Only a higher score is a record; an equal one keeps the ordinary hint. A record draws again,
    // from the best score hints.
    if (data->m_FinalScore > data->m_HightestScore) {
        hintId = static_cast<int>(Config_BestScoreHintLast) - GetRandValue<int>(kConfigHintCount);
        data->m_HightestScore = data->m_FinalScore;
        data->SaveData();
    }
    // Added after the record was raised, so a new best shows the same number in both places.
    addNumber(data->m_HightestScore, {w / 2.0f + 200.0f, h / 2.0f + 160.0f}, h / 2.0f + 160.0f);

    if (data->m_CurDistance > data->m_HightestDistance) {
        data->m_HightestDistance = data->m_CurDistance;
        data->SaveData();
    }
    addNumber(data->m_HightestDistance, {w / 2.0f + 200.0f, h / 2.0f + 68.0f}, h / 2.0f + 68.0f);

    sky::Label* hint = sky::Label::createWithSystemFont(
        data->GetConfigData_String(static_cast<unsigned>(hintId)), "Arial.ttf", 26, sky::Size::ZERO,
        sky::TextHAlignment::Left, sky::TextVAlignment::Top);
    if (!hint) return;
    // A limit on the line width, not a fixed box: short hints keep their own width.
    if (hint->getContentSize().width > kHintLineWidth) hint->setDimensions(kHintLineWidth, 0.0f);
    hint->setPosition(w / 2.0f, h / 2.0f - 120.0f);
    addChild(hint, 5);
}

void GameOverLayer::addNumber(int value, sky::Vec2 end, float startY) {
    sky::LabelAtlas* label = CreateDigitLabel(std::to_string(value));
    if (!label) return;
    // With the anchor at the middle of the bottom edge, numbers of any length are centred on their
    // end position and the closing pulse grows upward from their base line.
    label->setAnchorPoint(sky::Vec2{0.5f, 0.0f});
    label->setPosition(kNumberStartX, startY);
    addChild(label, 2);
    label->runAction(
        sky::Sequence::create({sky::MoveTo::create(0.5f, end), sky::ScaleTo::create(0.1f, 1.3f),
                               sky::ScaleTo::create(0.1f, 0.98f), sky::ScaleTo::create(0.1f, 1.0f)}));
}

// Calls `then` about 0.3 seconds after the press. Further presses in that time start their own
// sequences, which is why each exit checks m_Leaving again when it runs.
void GameOverLayer::runPressAnimation(sky::Node* item, void (GameOverLayer::*then)()) {
    if (!item) return;
    item->runAction(sky::Sequence::create({sky::ScaleTo::create(0.1f, 1.1f), sky::ScaleTo::create(0.1f, 0.9f),
                                           sky::ScaleTo::create(0.1f, 1.0f),
                                           sky::CallFunc::create([this, then] { (this->*then)(); })}));
}

void GameOverLayer::backtomenu_callback(sky::Ref* /*sender*/) {
    runPressAnimation(m_pHomeItem, &GameOverLayer::backtomenu);
}
void GameOverLayer::playagain_callback(sky::Ref* /*sender*/) {
    runPressAnimation(m_pRestartItem, &GameOverLayer::playagain);
}
void GameOverLayer::shop_callback(sky::Ref* /*sender*/) {
    runPressAnimation(m_pShopItem, &GameOverLayer::shop);
}

void GameOverLayer::backtomenu() {
    if (m_Leaving) return;
    // Leaving before the numbers came up must not lose the battle's gold or records.
    ShowScore();
    sky::AudioEngine* audio = sky::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    // Built after the pause: the menu starts its own music.
    sky::Scene* menu = MainMenuScene::createScene();
    // A failed menu leaves the screen usable: the music goes on, m_Leaving is still false and the
    // battle lists are untouched, so a later press can try again.
    if (!menu) {
        SKY_ERROR_LINE();
        audio->resumeBackgroundMusic();
        return;
    }
    m_Leaving = true;
    sky::Director::getInstance()->replaceScene(menu);
    // Emptied only now that the menu is certain to replace the battle.
    emptyBattleLists();
    ControllerManager::getInstance()->GameEnd();
}

void GameOverLayer::playagain() {
    if (m_Leaving) return;
    // Unlike shop, this leaves the enemy list as it is; GameLayer::init clears it when the next
    // battle starts.
    sky::AudioEngine::getInstance()->resumeBackgroundMusic();
    openShop();
}

void GameOverLayer::shop() {
    if (m_Leaving) return;
    emptyBattleLists();
    openShop();
}

void GameOverLayer::openShop() {
    // The parent may hold the last reference, and this runs inside a callback of the layer's own
    // button, so the layer has to outlive removeChild until the calls return.
    sky::RefPtr<GameOverLayer> keep(this);
    // Fetched before the removal, as the shop is added to the same parent. Without a parent
    // nothing has changed yet and m_Leaving stays false.
    sky::Node* parent = getParent();
    if (!parent) return;
    m_Leaving = true;
    // The numbers go away with the layer at once; the call is here for the gold and the records,
    // in case the pop-in had not reached it.
    ShowScore();
    parent->removeChild(this, true);
    if (ShopLayer* next = ShopLayer::create())
        parent->addChild(next, 20);
    else
        SKY_ERROR_LINE();
}
