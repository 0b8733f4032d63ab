/*
 * Keeps the lists of bullets, enemy craft, pickups and falling meteorites in a battle, and runs
 * the timed power-ups and short effects around them. Bullets and craft live in class-wide lists
 * beside a borrowed layer pointer; pickups and meteorites use a node-list controller held by one
 * singleton manager. Spawning lists an object and adds it to the layer, and removal undoes both,
 * with craft going back to pools by kind. Passes that erase open a Walk, which keeps erased
 * entries alive and the other positions unchanged until it closes. init() must supply a layer
 * before a spawn can succeed, and reset() drops it.
 */
#include "GameControllers.h"
#include "ConfigIds.h"
#include "GameInt.h"

#include <cmath>
#include <typeinfo>

#include "BaseDef.h"
#include "Bullet.h"
#include "CraftKinds.h"
#include "GameLayer.h"
#include "JsonUtil.h"
#include "Player.h"
#include "VexData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/ActionComposite.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/Sprite.h"

namespace {
// Lists that live as long as the process: no exit-time destructor releases craft that are
// still referenced from elsewhere, in whatever order statics die.
template <class T>
sky::RefVector<T>& processList() {
    // Allocated once per call and never deleted, so each call makes a separate list; the static
    // references below bind to one each.
    return *new sky::RefVector<T>();
}

// A spawn without a layer: the source's base name, never the build's path, and a line number
// fixed by the caller, so the error lines read the same whatever this file's layout.
void spawnError(const char* function, int line) {
    sky::log(sky::LogPriority::Error, "skyrend", "%s function:%s line:%d", __FILE_NAME__, function, line);
}
}  // namespace

sky::Node* BulletController::_bulletLayer = nullptr;
sky::RefVector<Bullet>& BulletController::bullets = processList<Bullet>();

sky::Node* EnemyController::_enemyLayer = nullptr;
sky::RefVector<AirCraft>& EnemyController::enemies = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::showCaseEnemies = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::_fodderPool = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::_fodderLPool = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::_bigDudePool = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::_bossPool = processList<AirCraft>();
sky::RefVector<AirCraft>& EnemyController::_everyCraft = processList<AirCraft>();

ControllerManager* ControllerManager::m_Ins = nullptr;

// ---- BulletController ----

bool BulletController::init(sky::Node* layer) {
    if (!layer) return false;
    // Before the layer is adopted, because reset() sets _bulletLayer to null.
    reset();
    _bulletLayer = layer;
    return true;
}

void BulletController::reset() {
    // Dropped before the bullets go, so a spawn reached from their removal is refused instead of
    // landing in the list just emptied.
    _bulletLayer = nullptr;
    clear();
    PlayerBullet::dropRecycled();
}

void BulletController::clear() {
    // Emptied first, so a removal that reaches back into the list sees it already empty; a
    // pass walking the list keeps the bullets alive until it ends.
    sky::RefVector<Bullet>::Walk walk(bullets);
    // Raw pointers are enough here: the open walk holds the references that bullets.clear() gives
    // up until the function returns.
    const std::vector<sky::Node*> gone(bullets.begin(), bullets.end());
    bullets.clear();
    sky::Node::removeFromParents(gone, true);
}

// The returned pointer is borrowed: the list and the layer hold the bullet. A kind that matches
// neither branch returns null without a log line, while a missing layer logs one.
Bullet* BulletController::spawnBullet(int kind, sky::Vec2 position, sky::Vec2 velocity) {
    if (!_bulletLayer) {
        spawnError("spawnBullet", 75);
        return nullptr;
    }
    Bullet* bullet = nullptr;
    if (kind == Kind_PlayerShot) {
        bullet = PlayerBullet::createOrReuse();
    } else if (kind == Kind_EnemyShot) {
        bullet = Bullet::create();
        if (bullet) bullet->setType(Kind_EnemyShot);
    }
    if (!bullet) return nullptr;
    bullets.pushBack(bullet);
    _bulletLayer->addChild(bullet, 1);
    bullet->setPosition(position);
    bullet->setVector(velocity);
    return bullet;
}

namespace {

// Removing and freeing a bullet reads all of it and of its model, which the pass left cold:
// reading every line first, with nothing between the reads, lets the misses overlap instead
// of coming one by one (prefetch hints alone did not bring them in time).
unsigned touchLines(const void* object, size_t bytes) {
    // Volatile makes the compiler perform each read even though the bytes themselves are of no
    // interest. One byte per 64 is read, so 200 bytes give reads at offsets 0, 64, 128 and 192.
    const auto* p = static_cast<const volatile unsigned char*>(object);
    unsigned sum = 0;
    for (size_t at = 0; at < bytes; at += 64) sum += p[at];
    return sum;
}

// Goes over the list twice: the bullets come first, because finding their children reads the
// bullets' own memory, and the children follow once that memory has been asked for. The size read
// is never larger than the object: a PlayerBullet is at least a Bullet, and a child that is not
// exactly a Sprite is read as a plain Node.
void prefetchRemoval(const std::vector<sky::Node*>& gone) {
    unsigned sum = 0;
    for (sky::Node* bullet : gone) sum += touchLines(bullet, sizeof(Bullet));
    // The model is a sprite; any other child is read as far as every node goes.
    for (sky::Node* bullet : gone)
        for (sky::Node* child : bullet->getChildren())
            sum += touchLines(
                child, typeid(*child) == typeid(sky::Sprite) ? sizeof(sky::Sprite) : sizeof(sky::Node));
    // Uses the sum as far as the compiler can tell, so the reads that produced it are not thrown
    // away.
    asm volatile("" : : "r"(sum));
}

// Erases the bullets `pick` hands to its callback (index and bullet, in list order) and takes
// them from their parents: one compaction of the list (when the walk closes) and one of the
// layer's children. The scratch list keeps its storage from pass to pass (taken, so a nested
// call makes its own).
std::vector<sky::Node*> g_goneScratch;

// `pick` receives a callback and decides which bullets go; both ClearDieBullet() forms share the
// rest. The indices it passes must be those of the list as it stood when the walk opened.
template <class Pick>
void clearBullets(Pick pick) {
    std::vector<sky::Node*> gone;
    gone.swap(g_goneScratch);
    {
        sky::RefVector<Bullet>::Walk walk(BulletController::bullets);
        pick([&gone](size_t i, Bullet* bullet) {
            // Leaves a hole instead of shifting the list, so after taking index 2 the bullet at
            // index 5 is still found at 5.
            BulletController::bullets.erase(i);
            gone.push_back(bullet);
        });
        if (!gone.empty()) {
            prefetchRemoval(gone);
            // Detached from the layer before being recycled, so a bullet handed out again by
            // createOrReuse() has no old parent when spawnBullet() adds it.
            sky::Node::removeFromParents(gone, true);
            // Still inside the walk, whose references keep these pointers valid. The exact type
            // test keeps plain enemy bullets out of the player's recycling and makes the cast
            // correct.
            for (sky::Node* bullet : gone)
                if (typeid(*bullet) == typeid(PlayerBullet))
                    PlayerBullet::recycle(static_cast<PlayerBullet*>(bullet));
        }
    }
    // Emptied but not freed, then swapped back, so the next pass starts with the same capacity. By
    // now the walk has closed and the pointers may be stale, so nothing may read them.
    gone.clear();
    g_goneScratch.swap(gone);
}

}  // namespace

void BulletController::ClearDieBullet(const std::vector<Flagged>& flagged, uint64_t raised) {
    // Compared before the empty test: an empty `flagged` means there is nothing to do only if no
    // flag was raised after it was gathered.
    if (Bullet::flagsRaised() != raised) return ClearDieBullet();
    // Most frames nothing was flagged, nor has been since: nothing to clear.
    if (flagged.empty()) return;
    // Checks each position by comparing pointers, without reading the bullet, since one that has
    // left the list may be gone. A single mismatch falls back to the full scan; past this loop
    // each f.bullet is known to be listed and may be read.
    for (const Flagged& f : flagged)
        if (bullets.at(f.index) != f.bullet) return ClearDieBullet();
    clearBullets([&flagged](auto take) {
        for (const Flagged& f : flagged)
            if (f.bullet->getNeedDestory()) take(f.index, f.bullet);  // else lowered again meanwhile
    });
}

void BulletController::ClearDieBullet() {
    clearBullets([](auto take) {
        for (size_t i = 0; i < bullets.size(); ++i) {
            Bullet* bullet = bullets.at(i);
            if (bullet && bullet->getNeedDestory()) take(i, bullet);
        }
    });
}

// ---- EnemyController ----

namespace {

// Null for a kind that has no table entry; createOrGet() then makes nothing, and recycle() just
// takes the craft off the scene.
sky::RefVector<AirCraft>* poolFor(int kind) {
    const CraftKind* entry = craftKind(kind);
    return entry ? &entry->pool() : nullptr;
}

// Takes `craft` out of the play (its own actions keep running) and puts it in its pool.
void recycle(AirCraft* craft) {
    // Pooled before it is detached, so the pool already holds a reference when the parent lets go.
    // Callers take the craft out of its live list themselves.
    if (sky::RefVector<AirCraft>* pool = poolFor(craft->getType())) pool->pushBack(craft);
    craft->removeFromParentAndCleanup(false);
    craft->reset();
}

}  // namespace

// Takes any layer, null included, and leaves the lists as they are; craft from an earlier battle
// are handled by clear() and recycleShowCase().
bool EnemyController::init(sky::Node* layer) {
    _enemyLayer = layer;
    return true;
}

void EnemyController::reset() {
    _enemyLayer = nullptr;
    clear();
}

void EnemyController::clear() {
    sky::RefVector<AirCraft>::Walk walk(enemies);
    // Runs from the back, and erase() skips the holes left by craft that have already moved. The
    // walk keeps the remaining indices valid whatever a craft's reset does to the list.
    for (int i = static_cast<int>(enemies.size()) - 1; i >= 0; --i) erase(i, false);
}

void EnemyController::recycleShowCase() {
    sky::RefVector<AirCraft>::Walk walk(showCaseEnemies);
    // The decrement sits in the test because size_t cannot go below zero: with three craft the
    // body sees 2, 1 and 0, and an empty list is never entered.
    for (size_t i = showCaseEnemies.size(); i-- > 0;) {
        AirCraft* craft = showCaseEnemies.at(i);
        if (!craft) continue;
        // Its entrance or death belonged to the old battle.
        craft->stopAllActions();
        // recycle() does not touch the live lists, so the entry is erased first; otherwise the
        // craft would be both pooled and listed as entering.
        showCaseEnemies.erase(i);
        recycle(craft);
    }
}

AirCraft* EnemyController::createOrGet(int kind) {
    sky::RefVector<AirCraft>* pool = poolFor(kind);
    if (!pool) return nullptr;
    if (!pool->empty()) {
        // Holds the craft while popBack() gives up the pool's reference. The raw pointer returned
        // afterwards stays valid because _everyCraft holds one too.
        sky::RefPtr<AirCraft> craft(pool->back());
        pool->popBack();
        return craft.get();
    }
    // craftKind() cannot be null here, since poolFor() found an entry for the same kind above.
    AirCraft* craft = craftKind(kind)->create();
    _everyCraft.pushBack(craft);
    return craft;
}

// Shared by both spawn calls, which differ in the list used and in whether the craft is reset
// afterwards. The layer is checked before createOrGet(), so a refused spawn does not take a craft
// out of its pool.
AirCraft* EnemyController::place(int kind, sky::RefVector<AirCraft>& list, const char* function, int line) {
    if (!_enemyLayer) {
        spawnError(function, line);
        return nullptr;
    }
    AirCraft* craft = createOrGet(kind);
    if (!craft) return nullptr;
    list.pushBack(craft);
    _enemyLayer->addChild(craft, 0);
    return craft;
}

AirCraft* EnemyController::spawnEnemy(int kind) {
    AirCraft* craft = place(kind, enemies, "spawnEnemy", 233);
    if (craft) craft->reset();
    return craft;
}

AirCraft* EnemyController::showCaseEnemy(int kind) {
    return place(kind, showCaseEnemies, "showCaseEnemy", 246);
}

void EnemyController::erase(int index, bool /*showCase*/) {
    // Tested before the cast, which would turn -1 into a huge unsigned index.
    if (index < 0) return;
    // Out of range, or a hole left by a craft that moved itself while the list is walked.
    sky::RefPtr<AirCraft> craft(enemies.at(static_cast<size_t>(index)));
    if (!craft) return;
    enemies.erase(static_cast<size_t>(index));
    recycle(craft.get());
}

// ---- BaseController ----

bool BaseController::init(sky::Node* layer) {
    if (!layer) return false;
    reset();
    m_Layer = layer;
    return true;
}

void BaseController::reset() {
    // Virtual, so resetting the meteorite controller empties its schedule as well as its nodes.
    clear();
    // The layer goes with its battle; nothing may be added to it afterwards.
    m_Layer = nullptr;
}

void BaseController::clear() {
    sky::RefVector<sky::Node>::Walk walk(m_Items);
    const std::vector<sky::Node*> gone(m_Items.begin(), m_Items.end());
    m_Items.clear();
    sky::Node::removeFromParents(gone, true);
}

// The caller should place the node inside EnemyBoundRect first, as the next update() removes
// anything outside it. False means the node was neither listed nor added, and it still belongs to
// the caller.
bool BaseController::AddItem(sky::Node* node) {
    if (!node || !m_Layer) return false;
    m_Items.pushBack(node);
    m_Layer->addChild(node, 0);
    return true;
}

void BaseController::removeLeaving() {
    sky::RefVector<sky::Node>::Walk walk(m_Items);
    std::vector<sky::Node*> gone;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        sky::Node* node = m_Items.at(i);
        // Holes are skipped along with nodes still inside. The rectangle spans y from -436 to
        // 1057, so a meteorite at -436 stays and one at -437 goes.
        if (!node || EnemyBoundRect.containsPoint(node->getPosition())) continue;
        gone.push_back(node);
        m_Items.erase(i);
    }
    if (!gone.empty()) sky::Node::removeFromParents(gone, true);
}

// ---- YunShiController ----

namespace {
// Slots of a pattern rather than lanes: the value under each key names the lane, so one pattern
// can schedule up to eight drops, several of them in the same lane.
constexpr const char* kLaneKeys[] = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
constexpr float kLaneCount = 5.0f;
}  // namespace

void YunShiController::clear() {
    BaseController::clear();
    m_Drops.clear();
}

int YunShiController::patternCount() {
    const rapidjson::Document& doc = VexData::GetInstance()->m_MeteoriteDoc;
    return doc.IsArray() ? static_cast<int>(doc.Size()) : 0;
}

// Splits the visible width into five equal lanes centred on the visible origin's x. With origin 0
// and width 640 a lane is 128 wide: lane 0 gives 0 - 320 + 64 = -256, lane 2 gives 0 and lane 4
// gives 256.
float YunShiController::laneX(int lane) {
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    const float w = size.width / kLaneCount;
    return director->getVisibleOrigin().x + w * static_cast<float>(lane) - size.width * 0.5f + w * 0.5f;
}

sky::Rect YunShiController::hitBox(const sky::Node* meteorite) {
    // The armature draws its picture centred on the node's position whatever its anchor,
    // so the box the player can see is centred there too.
    const sky::Size size = meteorite->getContentSize();
    // The absolute value keeps the box's size positive for a mirrored node: a width of 128 at
    // scale -0.5 gives 64, not -64.
    const float w = size.width * std::fabs(meteorite->getScaleX());
    const float h = size.height * std::fabs(meteorite->getScaleY());
    const sky::Vec2 p = meteorite->getPosition();
    return sky::Rect{p.x - w * 0.5f, p.y - h * 0.5f, w, h};
}

void YunShiController::CreatYunShi(int row) {
    // Emptied before the lookup, so a missing pattern does not leave the previous schedule
    // running.
    m_Drops.clear();
    const rapidjson::Value* pattern =
        row < 0 ? nullptr
                : JsonUtil::element(VexData::GetInstance()->m_MeteoriteDoc, static_cast<std::size_t>(row));
    if (!pattern || !pattern->IsObject()) {
        sky::log(sky::LogPriority::Error, "skyrend", "meteorite.json has no pattern %d", row);
        return;
    }
    const float warn = VexData::GetInstance()->GetConfigData_Float(Config_MeteoriteWarnSeconds);
    const float wait = static_cast<float>(JsonUtil::getInt(pattern, "time"));
    for (const char* key : kLaneKeys) {
        const int v = JsonUtil::getInt(pattern, key);
        if (v == 0) continue;
        YunShiDropData drop;
        // Lanes are numbered from 1 in the data and from 0 here, so 3 becomes lane 2; 0 marks an
        // unused slot and was skipped above.
        drop.m_Lane = SaturatingAdd(v, -1);
        drop.m_WarnTime = warn;
        drop.m_WaitTime = wait;
        m_Drops.push_back(drop);
    }
}

void YunShiController::showWarning(YunShiDropData& drop) {
    // Set even when there is no layer to draw on, so update() asks for the warning once per drop
    // and the countdown goes on regardless.
    drop.m_IsShown = true;
    if (!m_Layer) return;
    sky::Director* director = sky::Director::getInstance();
    sky::Sprite* band = sky::Sprite::createWithSpriteFrameName("game_yunshi01.png");
    m_Layer->addChild(band, 0);
    band->setPosition(laneX(drop.m_Lane), director->getVisibleOrigin().y);
    const float height = band->getContentSize().height;
    // Stretches the band to the full visible height: a 96-high picture on a 960-high view is
    // scaled by 10. A picture without height keeps scale 1 instead of dividing by zero.
    band->setScale(1.0f, height > 0.0f ? director->getVisibleSize().height / height : 1.0f);
    drop.m_WarnSprite = band;
    // The blinking below repeats forever, so this timed removal is what ends it, after the same
    // warning time that update() counts down to the launch.
    ControllerManager::getInstance()->DelayClearMe(band, drop.m_WarnTime);
    band->runAction(sky::RepeatForever::create(
        sky::Sequence::create({sky::FadeOut::create(0.5f), sky::FadeIn::create(0.5f)})));
}

void YunShiController::launch(const YunShiDropData& drop) {
    if (!m_Layer) return;
    sky::Armature* meteorite = sky::Armature::create("30037");
    if (!meteorite) return;
    sky::Director* director = sky::Director::getInstance();
    const sky::Size size = director->getVisibleSize();
    meteorite->getAnimation()->playWithIndex(0);
    // Starts 60 above the middle of the visible height: 540 for a height of 960 and an origin of
    // 0.
    meteorite->setPosition(laneX(drop.m_Lane), director->getVisibleOrigin().y + size.height * 0.5f + 60.0f);
    meteorite->setAnchorPoint(sky::Vec2{0.0f, 0.0f});
    const float w = size.width / kLaneCount;
    // hitBox() reads this size, so a meteorite is one lane wide and just as high for collisions,
    // whatever its picture measures.
    meteorite->setContentSize(sky::Size{w, w});
    AddItem(meteorite);
}

bool YunShiController::fallAndHit(float dt, Player* player) {
    const float fall = VexData::GetInstance()->GetConfigData_Float(Config_MeteoriteFallSpeed) * dt;
    // The player's box, made once a meteorite is there to test against it (nothing moves the
    // player meanwhile).
    sky::Rect target;
    bool targetKnown = false;
    // A hurt player may clear this list (its death ends the battle).
    sky::RefVector<sky::Node>::Walk walk(m_Items);
    for (size_t i = 0; i < m_Items.size(); ++i) {
        sky::Node* meteorite = m_Items.at(i);
        if (!meteorite) continue;
        meteorite->setPositionY(meteorite->getPositionY() - fall);
        if (!targetKnown) {
            target = player->getBoundingBox();
            targetKnown = true;
        }
        if (!hitBox(meteorite).intersectsRect(target)) continue;
        // Protection stops the damage but not the hit: the function still returns true, and
        // meteorites later in the list are not moved this frame. Returning at once also means the
        // list is not read further after hurt(), which may have emptied it.
        if (player->getProtectTime() <= 0.0f) player->hurt(1e6f);
        return true;
    }
    return false;
}

void YunShiController::update(float dt, Player* player) {
    if (!player || !player->alive()) return;
    BaseController::update(dt, player);
    // Most frames have no meteorite: no fall speed to read and no walk to open.
    if (!m_Items.empty() && fallAndHit(dt, player)) return;
    if (m_Drops.empty()) return;
    // Drops play strictly one after another, and only the head's timers run. With a warning of 1
    // s, a wait of 2 s and dt 0.5, the band shows in frame 1, the meteorite launches in frame 2,
    // the wait reaches 0 in frame 6 and drops below it in frame 7, and the next drop starts in
    // frame 8.
    YunShiDropData& head = m_Drops.front();
    if (!head.m_IsShown) showWarning(head);
    if (head.m_WarnTime > 0.0f) {
        head.m_WarnTime -= dt;
        if (head.m_WarnTime <= 0.0f) launch(head);
    } else {
        head.m_WaitTime -= dt;
        // Must stay the last step, because erasing invalidates `head`.
        if (head.m_WaitTime < 0.0f) m_Drops.erase(m_Drops.begin());
    }
}

// ---- ControllerManager ----

ControllerManager* ControllerManager::create() {
    // The first reference is never given back: the manager lives as long as the process.
    m_Ins = new ControllerManager();
    return m_Ins;
}

// m_Ins is still null while this runs, so nothing called from here may use getInstance(), which
// would build a second manager. The hit line is computed once from the director's visible area:
// 430 for a height of 960 and an origin of 0.
ControllerManager::ControllerManager() : m_pYunShiController(new YunShiController()) {
    sky::Director* director = sky::Director::getInstance();
    m_HitLineY = director->getVisibleOrigin().y + director->getVisibleSize().height * 0.5f - 50.0f;
}

ControllerManager::~ControllerManager() { delete m_pYunShiController; }

bool ControllerManager::init(sky::Node* layer) {
    if (!layer) return false;
    // Clears the last battle's nodes and layer before the new layer is handed to both controllers.
    reset();
    m_pLayer = layer;
    m_ItemController.init(layer);
    m_pYunShiController->init(layer);
    return true;
}

// Until the next init(), AddArmtureOnAir() and AddNoticeOnAir() find no layer and add nothing.
void ControllerManager::reset() {
    m_ItemController.reset();
    m_pYunShiController->reset();
    m_pLayer = nullptr;
}

void ControllerManager::GameEnd() { reset(); }

void ControllerManager::update(float dt, Player* player) {
    m_ItemController.update(dt, player);
    m_pYunShiController->update(dt, player);
    VexData* data = VexData::GetInstance();
    // The sprint timer is settled before the distance is added, so the frame in which the sprint
    // ends counts at normal speed. At 10 per second and dt 0.1 the step is 1, or 5 while
    // sprinting.
    if (data->m_IsChongCi) {
        data->m_ChongCiTime -= dt;
        if (data->m_ChongCiTime <= 0.0f) ChongCiEnd();
    }
    if (data->m_XiTieShiTime > 0.0f) {
        data->m_XiTieShiTime -= dt;
        if (data->m_XiTieShiTime <= 0.0f) XiTieShiEnd();
    }
    float step = data->GetConfigData_Float(Config_DistancePerSecond) * dt;
    if (data->m_IsChongCi) step *= 5.0f;
    data->m_CurDistance = SaturateToInt(static_cast<float>(data->m_CurDistance) + step);
}

// Damages the listed craft unless a boss is present, then in either case shows the blast and
// clears the meteorites, their schedule and the bullets of both sides. ChongCiEnd() calls it
// without the notice.
bool ControllerManager::UseHeDan(bool showNotice) {
    sky::AudioEngine::getInstance()->playEffect("boom2.mp3", false, 1.0f, 0.0f, 1.0f);
    VexData* data = VexData::GetInstance();
    const int base = SaturateToInt(data->GetConfigData_Float(Config_NukeDamage));
    if (!data->m_Boss) {
        const float share = data->GetConfigData_Float(Config_NukeShareOfHP);
        // A hurt craft may drop pickups or move itself between lists.
        sky::RefVector<AirCraft>& enemies = EnemyController::enemies;
        sky::RefVector<AirCraft>::Walk walk(enemies);
        const size_t listed = enemies.size();  // craft that join meanwhile are not hit
        for (size_t i = 0; i < listed; ++i) {
            AirCraft* craft = enemies.at(i);
            if (!craft || !craft->alive()) continue;
            int damage = base;
            // A share of the craft's current HP is added to the base damage: base 100, HP 200 and
            // share 0.5 give 200. A craft with no HP left takes the base alone.
            if (craft->getHP() > 0)
                damage = SaturateToInt(static_cast<float>(damage) + craft->getHP() * share);
            craft->hurt(static_cast<float>(damage));
        }
        // The dead are recycled in a second pass over the list as it now stands, once all the
        // damage is dealt; craft that moved themselves away show up as holes and are skipped.
        for (int i = static_cast<int>(enemies.size()) - 1; i >= 0; --i) {
            AirCraft* craft = enemies.at(static_cast<size_t>(i));
            if (craft && !craft->alive()) EnemyController::erase(i, false);
        }
    }
    Player* player = data->m_Player;
    if (player) {
        if (sky::Node* blast = AddArmtureOnAir(player, "30031")) blast->setScale(3.0f);
    }
    m_pYunShiController->clear();
    BulletController::clear();
    if (showNotice && player) AddNoticeOnAir(player, "Word_boom.png", true);
    return true;
}

bool ControllerManager::ChongCi(float seconds) {
    SKY_LOG("ControllerManager::ChongCi");
    VexData* data = VexData::GetInstance();
    // A second call during a sprint reports success but neither restarts nor extends it.
    if (data->m_IsChongCi) return true;
    data->m_ChongCiTime = seconds;
    // Meteorites in flight and those still scheduled are dropped as the sprint starts, and the
    // player is then moved to the play field's origin in 0.3 s.
    m_pYunShiController->clear();
    Player* player = data->m_Player;
    if (player && player->getSprintArmature()) player->getSprintArmature()->setVisible(true);
    data->m_IsChongCi = true;
    if (player) player->runAction(sky::MoveTo::create(0.3f, sky::Vec2{0.0f, 0.0f}));
    data->EnterChongCi();
    if (player) AddNoticeOnAir(player, "Word_fast.png", true);
    return true;
}

bool ControllerManager::ChongCiEnd() {
    SKY_LOG("ControllerManager::ChongCiEnd");
    VexData* data = VexData::GetInstance();
    data->m_ChongCiTime = 0.0f;
    Player* player = data->m_Player;
    if (player && player->getSprintArmature()) player->getSprintArmature()->setVisible(false);
    data->EndChongCi();
    UseHeDan(false);
    // Written after the calls above, so the flag is down on return whatever they did; update()
    // reads it next to choose the distance step.
    data->m_IsChongCi = false;
    return true;
}

bool ControllerManager::XiTieShi(float seconds) {
    VexData* data = VexData::GetInstance();
    // The remaining time doubles as the running flag, so a call while the magnet is active changes
    // nothing. XiTieShiEnd() sets it to exactly 0, which update() takes as not running.
    if (data->m_XiTieShiTime > 0.0f) return true;
    data->m_XiTieShiTime = seconds;
    Player* player = data->m_Player;
    if (player && player->getMagnetRing()) player->getMagnetRing()->setVisible(true);
    if (player) AddNoticeOnAir(player, "Word_xi.png", true);
    return true;
}

bool ControllerManager::XiTieShiEnd() {
    VexData* data = VexData::GetInstance();
    data->m_XiTieShiTime = 0.0f;
    Player* player = data->m_Player;
    if (player && player->getMagnetRing()) player->getMagnetRing()->setVisible(false);
    return true;
}

bool ControllerManager::DoubleAttack() {
    Player* player = VexData::GetInstance()->m_Player;
    if (!player) return false;
    // A fixed 5 s is set, not added to whatever was left.
    player->setDoubleTime(5.0f);
    AddNoticeOnAir(player, "Word_strong.png", true);
    return true;
}

void ControllerManager::ReLive() {
    VexData* data = VexData::GetInstance();
    Player* player = data->m_Player;
    if (!player) return;
    player->reset();
    GameLayer::isDie = false;
    data->m_GameState = GameState_Fight;
    // Set after player->reset(), so the reset cannot overwrite it. The blink below lasts 3 x 0.5 =
    // 1.5 s, half of the protection time.
    player->setProtectTime(3.0f);
    if (sky::Node* model = player->getModel()) {
        model->runAction(sky::Repeat::create(
            sky::Sequence::create({sky::FadeTo::create(0.25f, 100), sky::FadeTo::create(0.25f, 255)}), 3));
    }
}

// `name` serves as both the armature's name and its animation's. The craft's position is read
// once, so the effect stays where it was made if the craft moves on.
sky::Node* ControllerManager::AddArmtureOnAir(const AirCraft* craft, const char* name) {
    if (!m_pLayer || !craft || !name) return nullptr;
    sky::Armature* armature = sky::Armature::create(name);
    if (!armature) return nullptr;
    armature->getAnimation()->play(name);
    armature->setPosition(craft->getPosition());
    m_pLayer->addChild(armature, 0);
    DelayClearMe(armature, 0.3f);
    return armature;
}

bool ControllerManager::AddNoticeOnAir(const AirCraft* /*craft*/, const char* frameName, bool /*flag*/) {
    if (!m_pLayer || !frameName) return false;
    sky::Sprite* notice = sky::Sprite::createWithSpriteFrameName(frameName);
    if (!notice) return false;
    m_pLayer->addChild(notice, 0);
    // The notice appears at the layer's origin, not at the craft, whose parameter is unused.
    notice->setPosition(sky::Vec2{0.0f, 0.0f});
    notice->setScale(0.2f);
    const float rise = 128.0f + GetRandValue<float>(32.0f);
    // The growth (0.8 s) and the rise (0.5 s) run together, so that stage takes the longer 0.8 s;
    // with the 0.3 s pause the notice is removed after 1.1 s. Capturing `this` relies on the
    // manager never being destroyed.
    notice->runAction(sky::Sequence::create({
        sky::Spawn::create(
            {sky::ScaleTo::create(0.8f, 1.0f), sky::MoveBy::create(0.5f, sky::Vec2{0.0f, rise})}),
        sky::DelayTime::create(0.3f),
        sky::CallFuncN::create([this](sky::Node* node) { ClearItem(node); }),
    }));
    return true;
}

void ControllerManager::DelayClearMe(sky::Node* node, float seconds) {
    if (!node) return;
    // The timer is an action of the node itself, so stopping the node's actions or removing it
    // with cleanup cancels the pending call.
    node->runAction(sky::Sequence::create({
        sky::DelayTime::create(seconds),
        sky::CallFuncN::create([this](sky::Node* target) { ClearItem(target); }),
    }));
}

void ControllerManager::ClearItem(sky::Node* node) {
    // Leaves the controllers' lists alone: a node registered through AddItem() would still be in
    // m_Items, so this suits effects added straight to the layer.
    if (node) node->removeFromParentAndCleanup(true);
}
