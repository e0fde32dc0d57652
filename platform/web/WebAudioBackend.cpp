/*
 * Reads sound files in C++ and plays them through a Web Audio graph held in JavaScript. A play
 * call first makes sure the path has a decode promise, then chains the start of the sound on it,
 * so stop and pause calls can arrive before any source exists. Each play has a small record,
 * shared by its pending callback and the later calls, whose flags settle that race. Effects feed
 * the master gain directly and music passes its own gain first. Module.gbAudio is a single slot,
 * filled by the constructor and removed by the destructor.
 */
#include "WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/FileSource.h"
#include "engine/render/Texture.h"

// The context, its gains and what plays live on the JavaScript side, in Module.gbAudio.
// clang-format off
EM_JS(void, gbAudioInit, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    var a = { ctx: new Ctx(), sounds: {}, effects: {}, music: null, unlocked: false, background: false };
    a.master = a.ctx.createGain();
    a.master.connect(a.ctx.destination);
    a.musicGain = a.ctx.createGain();
    a.musicGain.connect(a.master);
    var events = ['touchend', 'mousedown', 'keydown'];
    var unlock = function() {
        // The listeners go only once resume succeeds, so a gesture that fails to start the context
        // leaves them for the next one. If the page went to the background meanwhile, the context
        // is suspended again, but unlocked stays set so that resumeAll can start it.
        a.ctx.resume().then(function() {
            a.unlocked = true;
            if (a.background) a.ctx.suspend();
            events.forEach(function(e) { document.removeEventListener(e, unlock, true); });
        });
    };
    events.forEach(function(e) { document.addEventListener(e, unlock, true); });
    // Where the browser lets the page play at once, no touch is waited for.
    a.ctx.addEventListener('statechange', function() {
        if (a.ctx.state === 'running') a.unlocked = true;
    });
    // A sound is a promise of its decoded buffer, kept by path.
    a.decode = function(path, bytes) {
        // The catch turns a failed decode into a null buffer, so the promise still resolves and
        // those waiting on it test for null.
        a.sounds[path] = a.ctx.decodeAudioData(bytes.buffer).catch(function(e) {
            err('gearbay: cannot decode ' + path + ': ' + e);
            return null;
        });
    };
    a.playMusicFrom = function(music, offset) {
        music.source = a.start(music.buffer, music.loop, a.musicGain, offset);
        // Back-dated so that currentTime minus startedAt gives the position: starting at time 12
        // from offset 5 stores 7, and at time 20 the music has played 13 seconds.
        music.startedAt = a.ctx.currentTime - offset;
    };
    a.start = function(buffer, loop, gain, offset) {
        var s = a.ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = loop;
        s.connect(gain);
        s.start(0, offset || 0);
        return s;
    };
    Module.gbAudio = a;
});

// slice copies the bytes out of the wasm heap. The caller's vector dies before decoding ends, and
// decodeAudioData takes over the whole ArrayBuffer it is given, which must not be the heap itself.
EM_JS(void, gbAudioDecode, (const char* path, const unsigned char* bytes, int size), {
    Module.gbAudio.decode(UTF8ToString(path), HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, gbAudioPlayEffect, (const char* path, int loop, unsigned id), {
    var a = Module.gbAudio;
    // Started in a suspended context, a one-shot would wait and sound late with all the others.
    if (!loop && a.ctx.state !== 'running') return;
    var entry = { source: null, stopped: false };
    a.effects[id] = entry;
    a.sounds[UTF8ToString(path)].then(function(buffer) {
        // stopEffect may have come during the decode, when there was no source to stop; the flag
        // keeps the sound from starting afterwards.
        if (!buffer || entry.stopped) return;
        entry.source = a.start(buffer, !!loop, a.master);
        // The ended event also follows stop() and arrives later. If id 7 was stopped and played
        // again by then, the identity test keeps the old source from deleting the new entry.
        entry.source.onended = function() { if (a.effects[id] === entry) delete a.effects[id]; };
    });
});

EM_JS(void, gbAudioStopEffect, (unsigned id), {
    var a = Module.gbAudio;
    var entry = a.effects[id];
    if (!entry) return;
    entry.stopped = true;
    if (entry.source) entry.source.stop();
    delete a.effects[id];
});

EM_JS(void, gbAudioStopAllEffects, (), {
    var a = Module.gbAudio;
    Object.keys(a.effects).forEach(function(id) {
        var entry = a.effects[id];
        // Pending decodes hold the entry itself, so emptying the map alone would not cancel them.
        entry.stopped = true;
        if (entry.source) entry.source.stop();
    });
    a.effects = {};
});

EM_JS(void, gbAudioPlayMusic, (const char* path, int loop), {
    var a = Module.gbAudio;
    if (a.music) {
        // Marks the replaced music too, in case its decode is still pending and would start it
        // over the new one.
        a.music.stopped = true;
        if (a.music.source) a.music.source.stop();
    }
    var m = { source: null, buffer: null, stopped: false, paused: false, loop: !!loop, startedAt: 0, offset: 0 };
    a.music = m;
    a.sounds[UTF8ToString(path)].then(function(buffer) {
        if (!buffer || m.stopped) return;
        m.buffer = buffer;
        // Music paused while decoding keeps its buffer and starts from offset 0 on resume.
        if (!m.paused) a.playMusicFrom(m, 0);
    });
});

EM_JS(void, gbAudioSetMusicVolume, (float volume), { Module.gbAudio.musicGain.gain.value = volume; });

// A buffer source cannot pause: the music stops and starts again where it was.
EM_JS(void, gbAudioPauseMusic, (), {
    var a = Module.gbAudio, m = a.music;
    if (!m || m.paused) return;
    m.paused = true;
    if (!m.source) return;
    var played = a.ctx.currentTime - m.startedAt;
    m.offset = m.loop ? played % m.buffer.duration : Math.min(played, m.buffer.duration);
    m.source.stop();
    m.source = null;
});

EM_JS(void, gbAudioResumeMusic, (), {
    var a = Module.gbAudio, m = a.music;
    if (!m || !m.paused) return;
    m.paused = false;
    if (m.buffer && !m.stopped) a.playMusicFrom(m, m.offset);
});

EM_JS(void, gbAudioSetBackground, (int background), {
    var a = Module.gbAudio;
    a.background = !!background;
    if (background) a.ctx.suspend();
    else if (a.unlocked) a.ctx.resume();
});

// Uses the master gain, so the music volume set on musicGain survives muting.
EM_JS(void, gbAudioSetMuted, (int muted), { Module.gbAudio.master.gain.value = muted ? 0 : 1; });

EM_JS(void, gbAudioClose, (), {
    if (Module.gbAudio) Module.gbAudio.ctx.close();
    delete Module.gbAudio;
});
// clang-format on

namespace gb {

WebAudioBackend::WebAudioBackend() { gbAudioInit(); }

WebAudioBackend::~WebAudioBackend() { gbAudioClose(); }

// True means the bytes were handed to the decoder; a decode that fails later is only logged and
// the sound stays silent.
bool WebAudioBackend::load(const std::string& fullPath) {
    if (loaded_.count(fullPath)) return true;
    std::unique_ptr<File> file = Assets::open(fullPath);
    if (!file) return false;
    const std::int64_t size = file->size();
    if (size <= 0) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (file->read(bytes.data(), bytes.size()) != bytes.size()) return false;
    file.reset();
    gbAudioDecode(fullPath.c_str(), bytes.data(), int(bytes.size()));
    // Recorded after the hand-over, so a failed read is tried again next time and a recorded path
    // has its promise in sounds.
    loaded_.insert(fullPath);
    return true;
}

bool WebAudioBackend::playEffect(const std::string& fullPath, bool loop, unsigned id) {
    if (!load(fullPath)) return false;
    gbAudioPlayEffect(fullPath.c_str(), loop, id);
    return true;
}

void WebAudioBackend::stopEffect(unsigned id) { gbAudioStopEffect(id); }

void WebAudioBackend::stopAllEffects() { gbAudioStopAllEffects(); }

bool WebAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    if (!load(fullPath)) return false;
    gbAudioPlayMusic(fullPath.c_str(), loop);
    return true;
}

void WebAudioBackend::setMusicVolume(float volume) { gbAudioSetMusicVolume(volume); }

void WebAudioBackend::pauseMusic() { gbAudioPauseMusic(); }

void WebAudioBackend::resumeMusic() { gbAudioResumeMusic(); }

void WebAudioBackend::pauseAll() { gbAudioSetBackground(1); }

void WebAudioBackend::resumeAll() { gbAudioSetBackground(0); }

void WebAudioBackend::setMuted(bool muted) { gbAudioSetMuted(muted); }

}  // namespace gb
