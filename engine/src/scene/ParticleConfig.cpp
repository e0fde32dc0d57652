/*
 * Brings a particle configuration into usable ranges in place, without reporting what it changed.
 * sanitize() sends the fields through the helpers: finite() for signed values, variance() for
 * spreads, colour() and colourVariance() for channels, then narrows some of them further. Defaults
 * come from a freshly constructed config. NaN and infinity are replaced before a float is clamped
 * or compared, because those later steps rely on finite numbers.
 */
#include "engine/scene/ParticleConfig.h"

#include <algorithm>
#include <cmath>

namespace gb {

namespace {

// Non-finite values take the default; the rest stay within a range no frame can choke on.
void finite(float& v, float fallback) {
    // Comparisons with NaN are false, so the clamp alone would let it through; infinity would
    // become the limit instead of the fallback.
    if (!std::isfinite(v)) v = fallback;
    v = std::clamp(v, -ParticleConfig::kMaxMagnitude, ParticleConfig::kMaxMagnitude);
}

void variance(float& v) {
    finite(v, 0.0f);
    v = std::fabs(v);
}

void finite(Vec2& v, Vec2 fallback) {
    finite(v.x, fallback.x);
    finite(v.y, fallback.y);
}

void colour(Color4F& c, Color4F fallback) {
    finite(c.r, fallback.r);
    finite(c.g, fallback.g);
    finite(c.b, fallback.b);
    finite(c.a, fallback.a);
    for (float* v : {&c.r, &c.g, &c.b, &c.a}) *v = std::clamp(*v, 0.0f, 1.0f);
}

void colourVariance(Color4F& c) {
    for (float* v : {&c.r, &c.g, &c.b, &c.a}) {
        variance(*v);
        *v = std::min(*v, 1.0f);
    }
}

// GL ES 2.0 takes the saturated alpha as a source factor only; anything else would make the
// draw fail.
bool isBlendFactor(BlendFactor f, bool source) {
    return (f >= BlendFactor::Zero && f < BlendFactor::SrcAlphaSaturate) ||
           (source && f == BlendFactor::SrcAlphaSaturate);
}

}  // namespace

void ParticleConfig::sanitize() {
    const ParticleConfig d;
    if (mode != Mode::Radius) mode = Mode::Gravity;
    maxParticles = std::clamp(maxParticles, 0, kMaxParticlesCap);

    finite(duration, d.duration);
    // Any negative value collapses to -1: -0.5 and -300 both end there, while 0 stays 0.
    if (duration < 0.0f) duration = -1.0f;
    finite(emissionRate, 0.0f);
    emissionRate = std::clamp(emissionRate, 0.0f, kMaxEmissionRate);

    finite(life, d.life);
    life = std::max(life, 0.0f);
    variance(lifeVar);
    finite(angle, d.angle);
    variance(angleVar);
    finite(posVar, d.posVar);
    // Unlike in variance(), a non-finite component has taken its default by now, not 0; only the
    // sign is dropped here.
    posVar = {std::fabs(posVar.x), std::fabs(posVar.y)};

    finite(speed, d.speed);
    variance(speedVar);
    finite(gravity, d.gravity);
    finite(radialAccel, d.radialAccel);
    variance(radialAccelVar);
    finite(tangentialAccel, d.tangentialAccel);
    variance(tangentialAccelVar);

    finite(startRadius, d.startRadius);
    variance(startRadiusVar);
    finite(endRadius, d.endRadius);
    variance(endRadiusVar);
    finite(rotatePerSecond, d.rotatePerSecond);
    variance(rotatePerSecondVar);

    finite(startSize, d.startSize);
    startSize = std::max(startSize, 0.0f);
    variance(startSizeVar);
    finite(endSize, d.endSize);
    if (endSize < 0.0f) endSize = -1.0f;
    variance(endSizeVar);
    finite(startSpin, d.startSpin);
    variance(startSpinVar);
    finite(endSpin, d.endSpin);
    variance(endSpinVar);

    colour(startColor, d.startColor);
    colourVariance(startColorVar);
    colour(endColor, d.endColor);
    colourVariance(endColorVar);

    // SrcAlphaSaturate passes as the source factor but not as the destination.
    if (!isBlendFactor(blend.src, true)) blend.src = d.blend.src;
    if (!isBlendFactor(blend.dst, false)) blend.dst = d.blend.dst;
}

}  // namespace gb
