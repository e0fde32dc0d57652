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
    [[nodiscard]] virtual bool playEffect(const std::string& fullPath, bool loop, unsigned id) = 0;
    // The effect played with this id; nothing when it has ended or never played.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    [[nodiscard]] virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Pauses all output while the application is in the background.
    virtual void pauseAll() {}
    virtual void resumeAll() {}
    // Silences everything, effects and music, which play on unheard until unmuted.
    virtual void setMuted(bool) {}
};

class SilentAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] bool playEffect(const std::string& fullPath, bool loop, unsigned id) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    [[nodiscard]] bool playMusic(const std::string& fullPath, bool loop) override;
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

    // Returns the effect's id (0 never used), also when the sound cannot be played.
    unsigned playEffect(const std::string& path, bool loop = false);
    // Stops that one effect, looping or not; an id that is unknown or whose sound has ended
    // does nothing, so a finished one-shot's id is safe to stop.
    void stopEffect(unsigned id);
    void stopAllEffects();
    void playBackgroundMusic(const std::string& path, bool loop = true);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isMusicPaused() const { return musicPaused_; }
    // A person's choice (the desktop's M key), kept for the run across backends.
    void setMuted(bool muted);
    bool isMuted() const { return muted_; }

    void reset();

private:
    AudioEngine();
    void reportFailure(const std::string& path);

    std::unique_ptr<AudioBackend> backend_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    bool musicPaused_ = false;
    bool muted_ = false;
};

}  // namespace gb
