#pragma once

#include <string>
#include <unordered_set>

#include "engine/audio/AudioEngine.h"

namespace gb {

// Plays through the page's Web Audio context. Each MP3 is read once from the in-memory file
// system, decoded by the browser and kept. Browsers start the context suspended until a
// person touches, clicks or presses a key on the page: one-shot effects asked for before that
// are dropped (they would all sound at once on the first touch); loops and music start then.
// Decoding is asynchronous, so a sound starts when its decode ends unless it was stopped first.
class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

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

private:
    // Hands the file's bytes to the browser's decoder the first time; false when unreadable.
    bool load(const std::string& fullPath);

    std::unordered_set<std::string> loaded_;
};

}  // namespace gb
