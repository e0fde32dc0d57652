/*
 * Holds colours as bytes or as floats nominally from 0 to 1, white by default, and converts
 * between the two; a Color4B turned into floats and back comes out unchanged.
 */
#pragma once

#include <cstdint>

namespace gb {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color4F&) const = default;

    static constexpr Color4F from(Color4B c) {
        return {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, float(c.a) / 255.0f};
    }
    constexpr Color4B toBytes() const;
};

namespace detail {
constexpr std::uint8_t toByte(float v) {
    // Clamping first keeps the cast within a byte, and adding 0.5 makes the truncation round to
    // nearest: 0.5 gives 128, 1.7 gives 255.
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}
}  // namespace detail

constexpr Color4B Color4F::toBytes() const {
    return {detail::toByte(r), detail::toByte(g), detail::toByte(b), detail::toByte(a)};
}

}  // namespace gb
