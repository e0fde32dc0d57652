// The web sound backend with its calls exported, for audio-check.js to drive in a browser.
#include <emscripten/emscripten.h>

#include <memory>

#include "WebAudioBackend.h"

namespace {
// Null until main has run, and the exported calls dereference it unchecked, so the page must call
// them after main. Being global, the backend outlives main's return.
std::unique_ptr<gb::WebAudioBackend> audio;
}

extern "C" {
// Flags cross to JavaScript as ints. A result of 1 means the file was read and handed over, not
// that a sound is heard: a one-shot dropped in a suspended context gives 1 too.
EMSCRIPTEN_KEEPALIVE int checkPlayEffect(const char* path, int loop, unsigned id) {
    return audio->playEffect(path, loop != 0, id) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void checkStopEffect(unsigned id) { audio->stopEffect(id); }
EMSCRIPTEN_KEEPALIVE void checkStopAllEffects() { audio->stopAllEffects(); }
EMSCRIPTEN_KEEPALIVE int checkPlayMusic(const char* path, int loop) {
    return audio->playMusic(path, loop != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void checkSetMusicVolume(float volume) { audio->setMusicVolume(volume); }
EMSCRIPTEN_KEEPALIVE void checkPauseMusic() { audio->pauseMusic(); }
EMSCRIPTEN_KEEPALIVE void checkResumeMusic() { audio->resumeMusic(); }
EMSCRIPTEN_KEEPALIVE void checkPauseAll() { audio->pauseAll(); }
EMSCRIPTEN_KEEPALIVE void checkResumeAll() { audio->resumeAll(); }
EMSCRIPTEN_KEEPALIVE void checkSetMuted(int muted) { audio->setMuted(muted != 0); }
}

int main() {
    audio = std::make_unique<gb::WebAudioBackend>();
    return 0;
}
