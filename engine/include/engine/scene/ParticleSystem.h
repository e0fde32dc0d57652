#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleFile.h"

namespace gb {

class Texture;

// An emitter of particles, from a description file (an XML property list of emitter settings)
// or the built-in smoke.
// Particles are born at the emitter's point in scene coordinates and then move on their own,
// so moving the emitter does not drag those already born. They advance with the frame loop
// through the node's per-frame update; an emitter that has stopped and whose last particle
// has died takes itself off the scheduler, so it costs nothing but being visited.
class ParticleSystem : public Node {
public:
    // From a description file (asset path). A file that is missing or malformed is reported
    // once and gives an empty emitter.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistPath);
    // Soft grey smoke rising from the emitter and fading out.
    static std::unique_ptr<ParticleSystem> createSmoke();

    // Reads a description file's text; false with a reason when it is not one. On success
    // `out` holds the file's settings, sanitized, with the emission rate of the file.
    [[nodiscard]] static bool parseConfig(std::string_view xml, ParticleConfig& out, std::string* error);
    // The same from the file's dict, however it was read.
    [[nodiscard]] static bool configFromDict(const particlefile::Dict& dict, ParticleConfig& out,
                                             std::string* error);
    // textureImageData to PNG bytes: base64, then gzip or zlib (plain PNG bytes pass through).
    // Output is capped, so no input can exhaust memory.
    [[nodiscard]] static bool unpackImageData(std::string_view base64, std::vector<std::uint8_t>& png);
    static constexpr std::size_t kMaxImageBytes = 8u << 20;

    // --- running ---
    // Stops emitting; living particles finish their life.
    void stopSystem();
    // Starts again from nothing: particles gone, duration from the start.
    void resetSystem();
    // Still emitting.
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    // No more emission and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }

    // --- settings ---
    const ParticleConfig& config() const { return config_; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return config_.maxParticles; }
    void setDuration(float seconds);
    void setLife(float seconds);
    void setLifeVar(float seconds);
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return config_.emissionRate; }
    void setStartColor(Color4F c);
    void setStartColorVar(Color4F c);
    void setEndColor(Color4F c);
    void setEndColorVar(Color4F c);
    void setStartSize(float points);
    void setStartSizeVar(float points);
    // Negative: particles keep their start size.
    void setEndSize(float points);
    void setEndSizeVar(float points);
    void setAngle(float degrees);
    void setAngleVar(float degrees);
    void setSpeed(float pointsPerSecond);
    void setSpeedVar(float pointsPerSecond);
    void setGravity(Vec2 g);
    void setPosVar(Vec2 v);
    void setBlendFunc(BlendFunc b);
    BlendFunc getBlendFunc() const { return config_.blend; }
    Texture* getTexture() const { return texture_; }

    // --- node ---
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // A spent emitter with nothing alive and no children has nothing to show: not even its
    // transform is worked out, since the game leaves many of them in a scene.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    const char* typeName() const override { return "ParticleSystem"; }
    // The particle picture's asset path; empty for pictures made in memory.
    std::string texturePath() const override { return texturePath_; }
    void addOwnTextures(std::vector<const Texture*>& out) const override {
        if (texture_) out.push_back(texture_);
    }
    void dumpExtra(Json::Object& out) const override;

private:
    struct Particle {
        Vec2 pos;     // scene coordinates
        Vec2 origin;  // emitter's point at birth: the centre of radial motion
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
        Color4F color, deltaColor;
        float size, deltaSize;
        float spin, deltaSpin;
        float timeLeft;
    };

    ParticleSystem();
    void applyConfig(const ParticleConfig& c);
    void useTexture(const std::string& plistPath);
    void emit(int count, const AffineTransform& world);
    void advance(float dt);

    ParticleConfig config_;
    std::vector<Particle> particles_;
    Texture* texture_ = nullptr;
    std::string texturePath_;
    std::string file_;
    bool fromFile_ = false;
    bool active_ = true;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
};

}  // namespace gb
