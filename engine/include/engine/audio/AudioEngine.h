#pragma once

#include <memory>
#include <string>
#include <unordered_set>

namespace gb {

// Where sound actually goes. The silent one only checks that files exist.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns false when the sound cannot be played (missing or undecodable file).
    virtual bool playEffect(const std::string& fullPath, bool loop, unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Pauses all output while the application is in the background.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
};

class SilentAudioBackend final : public AudioBackend {
public:
    bool playEffect(const std::string& fullPath, bool loop, unsigned id) override;
    void stopAllEffects() override {}
    bool playMusic(const std::string& fullPath, bool loop) override;
    void setMusicVolume(float) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
};

// The game's sound API. Every call shows in the trace; a sound that cannot be played is
// reported once and the game plays on silently.
class AudioEngine {
public:
    static AudioEngine& instance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Returns the effect's id (0 never used).
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopAllEffects();
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isMusicPaused() const { return musicPaused_; }

    void reset();

private:
    AudioEngine();
    void reportFailure(const std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    bool musicPaused_ = false;
};

}  // namespace gb
