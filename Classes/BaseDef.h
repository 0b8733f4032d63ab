#pragma once

#include <cstdint>
#include <string>

namespace sky {
class LabelAtlas;
class Sprite;
}  // namespace sky

/// The folder prefix of the game's JSON tables inside the resources.
extern const char* G_DATA_PATH;

/// The one shared scratch text. A text formatted into it is valid until its next use.
std::string& GetTempStr();

/// "data/" + name, formatted into the scratch text; valid until the scratch text's next use.
const char* GetDataPath(const char* name);

/// Gives `sprite` the image file `name`. A null sprite is a programming error (asserts "T != NULL").
void SetSpirteTexture(sky::Sprite* sprite, const char* name);

/// A number label in the digit atlas "UI/shuzi1.png": 15 x 19 glyphs from '0', and the minus as
/// the glyph after '9', so a negative count shows its sign.
sky::LabelAtlas* CreateDigitLabel(const std::string& text);

/// Seeds the game's one generator (srand48).
void SeedRandom(long seed);
/// Draws from the generator since it was last seeded.
std::uint64_t RandomDrawCount();

/// A draw from the game's one generator: GetRandValue<int>(n) is 0..n-1 for n > 0 (0 for n = 0),
/// GetRandValue<float>(x) is 0..x, GetRandValue<double>(x) is 0..x but never x itself.
template <typename T>
T GetRandValue(T n);

template <>
int GetRandValue<int>(int n);

template <>
float GetRandValue<float>(float x);

template <>
double GetRandValue<double>(double x);
