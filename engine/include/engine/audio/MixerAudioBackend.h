#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace gb {

// Plays through the sound device. Effects are decoded once and kept; each plays on a channel
// of its own, and the oldest one-shot gives way when every channel is busy.
class MixerAudioBackend final : public AudioBackend {
public:
    // Null, with the reason in *error, when there is no device to play on. Only one may be open.
    [[nodiscard]] static std::unique_ptr<MixerAudioBackend> open(std::string* error);
    ~MixerAudioBackend() override;

    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    [[nodiscard]] bool playEffect(const std::string& fullPath, bool loop, unsigned id) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    [[nodiscard]] bool playMusic(const std::string& fullPath, bool loop) override;
    void setMusicVolume(float volume) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void pauseAll() override;
    void resumeAll() override;
    void setMuted(bool muted) override;

    // What the device is doing; paused sound counts as playing.
    bool isPlaying(unsigned id) const;
    int channelCount() const;
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    float musicVolume() const;

private:
    struct State;
    explicit MixerAudioBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

// The device when there is one; otherwise logs why once and returns the silent backend.
std::unique_ptr<AudioBackend> openBestAudioBackend();

}  // namespace gb
