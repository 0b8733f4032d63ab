#include "BaseDef.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"

const char* G_DATA_PATH = "data/";

namespace {
// Built at library load and never freed, so no static-destruction order can reach a dead text.
std::string* const g_tempStr = new std::string();

constexpr double kRandRange = 2147483648.0;
std::uint64_t g_draws = 0;  // since the last seeding: replays compare it

long draw() {
    ++g_draws;
    return lrand48();
}
}  // namespace

sky::LabelAtlas* CreateDigitLabel(const std::string& text) {
    sky::LabelAtlas* label = sky::LabelAtlas::create("", "UI/shuzi1.png", 15, 19, '0');
    if (!label) return nullptr;
    label->mapCharacter('-', 10);
    label->setString(text);
    return label;
}

std::string& GetTempStr() { return *g_tempStr; }

const char* GetDataPath(const char* name) {
    std::string& s = GetTempStr();
    s = G_DATA_PATH;
    s += name ? name : "";
    return s.c_str();
}

void SetSpirteTexture(sky::Sprite* sprite, const char* name) {
    SKY_ASSERT(sprite != nullptr, "T != NULL");
    if (!sprite) return;
    sprite->setTexture(std::string(name ? name : ""));
}

void SeedRandom(long seed) {
    srand48(seed);
    g_draws = 0;
}

std::uint64_t RandomDrawCount() { return g_draws; }

template <>
int GetRandValue<int>(int n) {
    // In double precision r / 2^31 stays below 1, so the product never reaches n.
    return static_cast<int>(static_cast<double>(draw()) / kRandRange * n);
}

template <>
float GetRandValue<float>(float x) {
    return static_cast<float>(draw()) / static_cast<float>(kRandRange) * x;
}

template <>
double GetRandValue<double>(double x) {
    return static_cast<double>(draw()) / kRandRange * x;
}
