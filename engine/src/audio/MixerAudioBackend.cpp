#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/FileSource.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace gb {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferSamples = 512;  // about 12 ms: a tap should sound at once
constexpr int kMixChannels = 32;
constexpr int kMoreChannels = 16;

// The mixer is one per process: a second backend would share its channels.
bool gOpen = false;

std::unique_ptr<MixerAudioBackend> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

// After a failed open SDL's audio stays up: quitting it waits for its device-watching thread,
// which looks once a tenth of a second, and that wait would fall on start-up when there is no
// sound card. SDL_Quit ends it at exit. A later failure gives back only its own reference.
void keepAudioSubsystem() {
    static bool kept = false;
    if (kept) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    kept = true;
}

// As the mixer's loader by name does, the extension first and the file's first bytes only
// without one it knows: a broken file is then tried by the decoder its name says.
Mix_MusicType musicTypeOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "mp3" || ext == "mpg" || ext == "mpeg" || ext == "mad") return MUS_MP3;
    if (ext == "ogg") return MUS_OGG;
    if (ext == "opus") return MUS_OPUS;
    if (ext == "flac") return MUS_FLAC;
    if (ext == "wav") return MUS_WAV;
    if (ext == "mid" || ext == "midi" || ext == "kar") return MUS_MID;
    return MUS_NONE;
}

File* fileOf(SDL_RWops* rw) { return static_cast<File*>(rw->hidden.unknown.data1); }

Sint64 fileSize(SDL_RWops* rw) {
    const std::int64_t n = fileOf(rw)->size();
    return n < 0 ? SDL_SetError("cannot tell the file's size") : Sint64(n);
}

Sint64 fileSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    File::From from = File::From::Start;
    if (whence == RW_SEEK_CUR)
        from = File::From::Here;
    else if (whence == RW_SEEK_END)
        from = File::From::End;
    else if (whence != RW_SEEK_SET)
        return SDL_SetError("unknown seek origin %d", whence);
    const std::int64_t at = fileOf(rw)->seek(std::int64_t(offset), from);
    return at < 0 ? SDL_SetError("cannot seek in the file") : Sint64(at);
}

// Whole objects, as SDL's own files count them.
size_t fileRead(SDL_RWops* rw, void* to, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    return fileOf(rw)->read(to, size * count) / size;
}

size_t fileWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("sound files are read-only");
    return 0;
}

int fileClose(SDL_RWops* rw) {
    if (!rw) return 0;
    delete fileOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

// The mixer reads through SDL's file type: an asset file wrapped in one, closed with it. Null
// with SDL's error set when there is no such file.
SDL_RWops* openForMixer(const std::string& path) {
    std::string why;
    std::unique_ptr<File> file = Assets::open(path, &why);
    if (!file) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = fileSize;
    rw->seek = fileSeek;
    rw->read = fileRead;
    rw->write = fileWrite;
    rw->close = fileClose;
    rw->hidden.unknown.data1 = file.release();
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

}  // namespace

struct MixerAudioBackend::State {
    struct Channel {
        unsigned id = 0;
        bool loop = false;
        std::uint64_t started = 0;
    };

    // Null for a file that would not decode, so it is not tried again.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_set<std::string> undecodable;
    std::vector<Channel> channels;
    std::uint64_t nextStart = 1;
    Mix_Music* music = nullptr;
    int musicVolume = MIX_MAX_VOLUME;
    bool musicPausedByGame = false;
    bool background = false;
    bool muted = false;

    // What the music plays at now: nothing while muted.
    int audibleMusicVolume() const { return muted ? 0 : musicVolume; }
    int masterVolume() const { return background || muted ? 0 : MIX_MAX_VOLUME; }

    // The decoder's reason helps only when the file is there; a missing one is reported anyway.
    void noteUndecodable(const std::string& path) {
        if (!Assets::existsAt(path) || !undecodable.insert(path).second) return;
        logLine("cannot decode " + path + ": " + Mix_GetError());
    }

    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        SDL_RWops* rw = openForMixer(path);
        Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!c) noteUndecodable(path);
        chunks.emplace(path, c);
        return c;
    }

    // A free channel, else the oldest one-shot's; loops are never cut, so then there are more.
    int channelForNewEffect() {
        const int n = static_cast<int>(channels.size());
        for (int ch = 0; ch < n; ++ch)
            if (!Mix_Playing(ch)) return ch;
        int oldest = -1;
        for (int ch = 0; ch < n; ++ch)
            if (!channels[ch].loop && (oldest < 0 || channels[ch].started < channels[oldest].started))
                oldest = ch;
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            return oldest;
        }
        const int grown = Mix_AllocateChannels(n + kMoreChannels);
        if (grown <= n) return -1;
        channels.resize(static_cast<std::size_t>(grown));
        return n;
    }

    void freeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
};

// The sound library under SDL writes its own lines to stderr when there is no card, before
// SDL reports the failure that we put in one line of our own.
extern "C" void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

void quietSoundLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    // Left open: the handler lives in the library, which SDL may load and unload again.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
        set(ignoreSoundLibraryError);
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    if (gOpen) return fail(error, "sound output is already open");
    quietSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(error, SDL_GetError());
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        std::string why = std::string("no MP3 decoder: ") + Mix_GetError();
        Mix_Quit();
        keepAudioSubsystem();
        return fail(error, std::move(why));
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferSamples) != 0) {
        std::string why = Mix_GetError();
        Mix_Quit();
        keepAudioSubsystem();
        return fail(error, std::move(why));
    }
    auto state = std::make_unique<State>();
    state->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kMixChannels)));
    // The mixer keeps these across close and open.
    Mix_MasterVolume(MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    // The mixer marks a paused channel with the time, so a pause at 0 ms would not hold.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    gOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(state)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    state_->freeMusic();
    for (auto& [path, c] : state_->chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool MixerAudioBackend::playEffect(const std::string& fullPath, bool loop, unsigned id) {
    State& s = *state_;
    Mix_Chunk* c = s.chunk(fullPath);
    if (!c) return false;
    const int ch = s.channelForNewEffect();
    if (ch < 0 || Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) return false;
    // Master volume is down in the background, so nothing is heard before the pause.
    if (s.background) Mix_Pause(ch);
    s.channels[static_cast<std::size_t>(ch)] = {id, loop, s.nextStart++};
    return true;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    if (id == 0) return;
    auto& channels = state_->channels;
    for (std::size_t ch = 0; ch < channels.size(); ++ch) {
        if (channels[ch].id != id) continue;
        // Halting a channel that has gone quiet is harmless; a reused one no longer has the id.
        Mix_HaltChannel(static_cast<int>(ch));
        channels[ch] = {};
        return;
    }
}

void MixerAudioBackend::stopAllEffects() { Mix_HaltChannel(-1); }

bool MixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    State& s = *state_;
    // The game asked for other music: the old stops even if the new cannot play.
    s.freeMusic();
    s.musicPausedByGame = false;
    // The music is read from its file while it plays: the mixer closes it when it is freed.
    SDL_RWops* rw = openForMixer(fullPath);
    s.music = rw ? Mix_LoadMUSType_RW(rw, musicTypeOf(fullPath), 1) : nullptr;
    if (!s.music) {
        s.noteUndecodable(fullPath);
        return false;
    }
    if (s.background) Mix_VolumeMusic(0);
    if (Mix_PlayMusic(s.music, loop ? -1 : 0) != 0) {
        s.noteUndecodable(fullPath);
        s.freeMusic();
        return false;
    }
    if (s.background) {
        Mix_PauseMusic();
        Mix_VolumeMusic(s.audibleMusicVolume());
    }
    return true;
}

void MixerAudioBackend::setMusicVolume(float volume) {
    const float v = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    state_->musicVolume = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
    Mix_VolumeMusic(state_->audibleMusicVolume());
}

void MixerAudioBackend::pauseMusic() {
    state_->musicPausedByGame = true;
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    state_->musicPausedByGame = false;
    if (!state_->background) Mix_ResumeMusic();
}

// The mixer in use cannot pause its device, so every channel and the music pause instead.
void MixerAudioBackend::pauseAll() {
    if (state_->background) return;
    state_->background = true;
    Mix_MasterVolume(0);
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeAll() {
    if (!state_->background) return;
    state_->background = false;
    Mix_MasterVolume(state_->masterVolume());
    Mix_Resume(-1);
    if (!state_->musicPausedByGame) Mix_ResumeMusic();
}

void MixerAudioBackend::setMuted(bool muted) {
    state_->muted = muted;
    Mix_MasterVolume(state_->masterVolume());
    Mix_VolumeMusic(state_->audibleMusicVolume());
}

bool MixerAudioBackend::isPlaying(unsigned id) const {
    if (id == 0) return false;
    const auto& channels = state_->channels;
    for (std::size_t ch = 0; ch < channels.size(); ++ch)
        if (channels[ch].id == id) return Mix_Playing(static_cast<int>(ch)) != 0;
    return false;
}

int MixerAudioBackend::channelCount() const { return static_cast<int>(state_->channels.size()); }

bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

bool MixerAudioBackend::isMusicPaused() const { return Mix_PausedMusic() != 0; }

float MixerAudioBackend::musicVolume() const {
    return static_cast<float>(Mix_VolumeMusic(-1)) / static_cast<float>(MIX_MAX_VOLUME);
}

std::unique_ptr<AudioBackend> openBestAudioBackend() {
    std::string error;
    if (auto mixer = MixerAudioBackend::open(&error)) return mixer;
    logLine("no audio device (" + error + "): playing silently");
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace gb
