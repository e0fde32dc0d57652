#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace gb {

// The settings of a particle emitter, as read from a description file. Defaults are those of
// a file that leaves a key out. Each `...Var` is a variance: a value v gives a uniform value in
// [x - v, x + v].
struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    // Limits that keep any file from exhausting memory or the frame.
    static constexpr int kMaxParticlesCap = 10000;
    static constexpr float kMaxMagnitude = 1.0e6f;
    static constexpr float kMaxEmissionRate = 1.0e6f;

    Mode mode = Mode::Gravity;
    int maxParticles = 100;
    float duration = -1.0f;  // seconds; negative: forever
    // Particles per second; a file's is maxParticles / life.
    float emissionRate = 100.0f;

    float life = 1.0f, lifeVar = 0.0f;
    float angle = 90.0f, angleVar = 0.0f;  // degrees, counter-clockwise from +x
    Vec2 posVar;

    // Gravity mode.
    float speed = 100.0f, speedVar = 0.0f;
    Vec2 gravity;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;

    // Radius mode.
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = 0.0f, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;  // degrees, counter-clockwise

    float startSize = 16.0f, startSizeVar = 0.0f;
    float endSize = -1.0f, endSizeVar = 0.0f;  // negative: the start size throughout
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;  // degrees, clockwise like a node's rotation

    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    BlendFunc blend;

    std::string textureFileName;   // relative to the description file's folder
    std::string textureImageData;  // base64 of a gzip-compressed PNG, as in the file

    // Brings every value into range: non-finite values take the default, variances are made
    // non-negative, counts and rates are capped, unknown blend factors fall back to the default.
    void sanitize();

    bool operator==(const ParticleConfig&) const = default;
};

}  // namespace gb
