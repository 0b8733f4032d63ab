/*
 * Holds colours as bytes or as floats and converts from the narrower form to the wider: three
 * bytes gain an alpha, four bytes become floats.
 */
#pragma once
#include <cstdint>

namespace sky {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};
// Defined after the struct because a constexpr member of its own type needs the complete type.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t _r, uint8_t _g, uint8_t _b, uint8_t _a) : r(_r), g(_g), b(_b), a(_a) {}
    // Implicit, so a Color3B can be passed where a Color4B is expected; it is opaque unless an
    // alpha is given.
    constexpr Color4B(Color3B c, uint8_t _a = 255) : r(c.r), g(c.g), b(c.b), a(_a) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
    // Maps 0..255 onto 0..1: 255 gives 1 and 51 gives 0.2.
    constexpr explicit Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace sky
