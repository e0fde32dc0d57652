/*
 * Passes requests for effects and music on to one replaceable backend and records them in the
 * trace. Asset paths are resolved here, so a backend gets full paths, and a play it refuses is
 * reported as a missing asset. The volume and the mute state are kept here as well, because a
 * backend can be swapped while they are set.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/render/Texture.h"

namespace gb {

// Success means that the file exists, so missing sounds are still reported when nothing can be
// heard.
bool SilentAudioBackend::playEffect(const std::string& fullPath, bool, unsigned) {
    return Assets::existsAt(fullPath);
}

bool SilentAudioBackend::playMusic(const std::string& fullPath, bool) { return Assets::existsAt(fullPath); }

AudioEngine& AudioEngine::instance() {
    // Never deleted, so calls made while static objects are being destroyed still find it.
    static AudioEngine* a = new AudioEngine();
    return *a;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A new backend is taken to start unmuted. The music volume reaches it with the next volume
    // change or the next music.
    if (muted_) backend_->setMuted(true);
}

void AudioEngine::setMuted(bool muted) {
    // A repeated request leaves no trace event and does not reach the backend.
    if (muted == muted_) return;
    muted_ = muted;
    Trace::event("mute", {{"on", Json(muted)}});
    backend_->setMuted(muted);
}

void AudioEngine::reportFailure(const std::string& path) { Assets::reportMissing(path); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    Trace::event("effect", {{"path", Json(path)}, {"loop", Json(loop)}});
    // The id is used up and returned even when the play fails, so a caller may hold an id that has
    // no sound.
    const unsigned id = nextId_++;
    if (!backend_->playEffect(Assets::fullPath(path), loop, id)) reportFailure(path);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    Trace::event("stop-effect", {{"id", Json(id)}});
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    Trace::event("stop-effects");
    backend_->stopAllEffects();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Trace::event("music", {{"path", Json(path)}, {"loop", Json(loop)}});
    musicPaused_ = false;
    if (!backend_->playMusic(Assets::fullPath(path), loop)) reportFailure(path);
    // Sent again with each new music, since the backend may have been replaced after the volume
    // was set.
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped for the backend, while the trace keeps the number asked for: 1.5 plays as 1 and is
    // traced as 1.5.
    musicVolume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    Trace::event("music-volume", {{"value", Json(volume)}});
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::pauseBackgroundMusic() {
    Trace::event("music-pause");
    musicPaused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Trace::event("music-resume");
    musicPaused_ = false;
    backend_->resumeMusic();
}

// Ids start again at 1, so an id kept from before a reset may match a newer effect.
void AudioEngine::reset() {
    backend_->stopAllEffects();
    backend_ = std::make_unique<SilentAudioBackend>();
    nextId_ = 1;
    musicVolume_ = 1.0f;
    musicPaused_ = false;
    muted_ = false;
}

}  // namespace gb
