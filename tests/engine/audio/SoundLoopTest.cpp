#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Json.h"
#include "tests/engine/TestSupport.h"

namespace {

using gb::Json;

struct Entry {
    std::string path;
    double seconds = 0;
    bool loop = false;
};

std::vector<Entry> manifest() {
    std::ifstream in(GEARBAY_SOUND_MANIFEST);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto json = Json::parse(text.str(), &error);
    EXPECT_TRUE(json) << GEARBAY_SOUND_MANIFEST << ": " << error;
    std::vector<Entry> out;
    if (!json) return out;
    for (const Json& e : json->asArray())
        out.push_back({e.find("path")->asString(), e.find("seconds")->asNumber(), e.find("loop")->asBool()});
    return out;
}

// Samples as the game's mixer holds them: frames of interleaved channels, in [-1, 1].
struct Decoded {
    int channels = 0;
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / std::size_t(channels); }
    float at(std::size_t frame, int ch) const {
        return samples[frame * std::size_t(channels) + std::size_t(ch)];
    }
};

// Silence: below -60 dBFS, under what a quiet room lets anyone hear.
constexpr float kSilent = 0.001f;
constexpr double kRate = 44100;

std::size_t leadingSilence(const Decoded& d) {
    std::size_t i = 0;
    while (i < d.samples.size() && std::fabs(d.samples[i]) < kSilent) ++i;
    return i / std::size_t(d.channels);
}

std::size_t trailingSilence(const Decoded& d) {
    std::size_t i = d.samples.size();
    while (i > 0 && std::fabs(d.samples[i - 1]) < kSilent) --i;
    return (d.samples.size() - i) / std::size_t(d.channels);
}

float percentile(std::vector<float> v, double p) {
    const auto k = std::size_t(p * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

// Decodes with the mixer the game opens (44.1 kHz stereo through SDL's dummy driver).
class SoundLoopTest : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string error;
        mixer_ = gb::MixerAudioBackend::open(&error);
        ASSERT_TRUE(mixer_) << error;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        ASSERT_EQ(rate, int(kRate));
        ASSERT_EQ(format, AUDIO_S16SYS);
        channels_ = channels;
        entries_ = manifest();
        ASSERT_FALSE(entries_.empty());
    }
    void TearDown() override {
        mixer_.reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        EngineTest::TearDown();
    }

    static std::string full(const Entry& e) { return std::string(GEARBAY_ASSET_DIR) + "/" + e.path; }

    bool decode(const Entry& e, Decoded* out) const {
        Mix_Chunk* chunk = Mix_LoadWAV(full(e).c_str());
        if (!chunk) {
            ADD_FAILURE() << e.path << ": " << Mix_GetError();
            return false;
        }
        const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        out->channels = channels_;
        out->samples.assign(chunk->alen / sizeof(std::int16_t), 0.0f);
        for (std::size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = float(s[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        return true;
    }

    std::unique_ptr<gb::MixerAudioBackend> mixer_;
    int channels_ = 0;
    std::vector<Entry> entries_;
};

TEST_F(SoundLoopTest, EverySoundDecodesAtItsLengthAndLevel) {
    for (const Entry& e : entries_) {
        SCOPED_TRACE(e.path);
        Decoded d;
        if (!decode(e, &d)) continue;
        // The gapless header is honoured: no encoder delay or padding is left in.
        EXPECT_EQ(d.frames(), std::size_t(std::lround(e.seconds * kRate)));

        float peak = 0;
        for (float v : d.samples) peak = std::max(peak, std::fabs(v));
        const double peakDb = 20 * std::log10(std::max(peak, 1e-6f));
        EXPECT_LE(peakDb, -0.5) << "too close to clipping";
        EXPECT_GE(peakDb, -10.0) << "too quiet";

        // Music goes through the music decoder, which must agree on the length.
        Mix_Music* music = Mix_LoadMUS(full(e).c_str());
        ASSERT_TRUE(music) << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), e.seconds, 0.005);
        Mix_FreeMusic(music);

        if (e.loop) continue;
        // A one-shot starts and ends at silence, so it neither clicks on nor off.
        for (int ch = 0; ch < d.channels; ++ch) {
            EXPECT_LT(std::fabs(d.at(0, ch)), 0.02f);
            EXPECT_LT(std::fabs(d.at(d.frames() - 1, ch)), 0.01f);
        }
    }
}

TEST_F(SoundLoopTest, EveryLoopRepeatsWithoutAGapOrAClick) {
    int loops = 0;
    for (const Entry& e : entries_) {
        if (!e.loop) continue;
        ++loops;
        SCOPED_TRACE(e.path);
        Decoded d;
        if (!decode(e, &d)) continue;
        const std::size_t n = d.frames();
        ASSERT_GT(n, 1000u);
        const std::size_t fewMs = std::size_t(0.003 * kRate);
        EXPECT_LE(leadingSilence(d), fewMs);
        EXPECT_LE(trailingSilence(d), fewMs);

        // Across the seam (last frame, then the first again) the wave moves no more than it
        // does inside the sound: neither the step nor the change of slope stands out.
        for (int ch = 0; ch < d.channels; ++ch) {
            SCOPED_TRACE(ch);
            std::vector<float> steps, bends;
            for (std::size_t i = 0; i + 1 < n; ++i) steps.push_back(std::fabs(d.at(i + 1, ch) - d.at(i, ch)));
            for (std::size_t i = 0; i + 2 < n; ++i)
                bends.push_back(std::fabs(d.at(i + 2, ch) - 2 * d.at(i + 1, ch) + d.at(i, ch)));
            const float step = std::fabs(d.at(0, ch) - d.at(n - 1, ch));
            const float bend = std::fabs(d.at(0, ch) - 2 * d.at(n - 1, ch) + d.at(n - 2, ch));
            EXPECT_LE(step, percentile(steps, 0.999));
            EXPECT_LE(bend, percentile(bends, 0.999));
        }
    }
    EXPECT_GT(loops, 0);
}

// What the device is sent, collected from the mixer's thread.
struct Capture {
    std::mutex mutex;
    std::vector<std::int16_t> samples;

    static void collect(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        const auto* s = reinterpret_cast<const std::int16_t*>(stream);
        const std::lock_guard<std::mutex> lock(c->mutex);
        c->samples.insert(c->samples.end(), s, s + std::size_t(len) / sizeof(std::int16_t));
    }
    std::size_t size() {
        const std::lock_guard<std::mutex> lock(mutex);
        return samples.size();
    }
};

// The music player repeats a loop by seeking back, not by replaying a decoded copy: what the
// device gets around the repeat is the end of the sound followed at once by its start.
TEST_F(SoundLoopTest, AsMusicALoopRunsFromItsEndStraightIntoItsStart) {
    constexpr std::size_t kBefore = 8192;  // frames of the end to find in the output
    constexpr std::size_t kAfter = 8192;   // frames of the start that must follow them
    for (const Entry& e : entries_) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.path);
        Decoded d;
        if (!decode(e, &d)) continue;
        const std::size_t n = d.frames();
        const auto ch = std::size_t(d.channels);

        ASSERT_TRUE(mixer_->playMusic(full(e), true));
        Mix_SetMusicPosition(e.seconds - 0.3);
        Capture capture;
        Mix_SetPostMix(&Capture::collect, &capture);
        const std::size_t want = std::size_t(0.9 * kRate) * ch;
        // The dummy device takes sound in real time; the deadline only stops a hung test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (capture.size() < want && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltMusic();
        const std::vector<std::int16_t>& out = capture.samples;
        ASSERT_GE(out.size(), want);

        // Where the output plays frame n - kBefore - 512 of the sound.
        const std::size_t probe = n - kBefore - 512;
        const auto sample = [&](std::size_t frame, std::size_t c) {
            return float(out[frame * ch + c]) / 32768.0f;
        };
        const std::size_t frames = out.size() / ch;
        std::size_t found = frames;
        for (std::size_t k = 0; k + 512 < frames && found == frames; ++k) {
            bool same = true;
            for (std::size_t i = 0; i < 512 && same; ++i)
                for (std::size_t c = 0; c < ch && same; ++c)
                    same = std::fabs(sample(k + i, c) - d.at(probe + i, int(c))) < 0.002f;
            if (same) found = k;
        }
        ASSERT_LT(found, frames) << "the end of the sound never came out";
        const std::size_t seam = found + (n - probe);
        ASSERT_LE(seam + kAfter, frames);
        float worst = 0;
        for (std::size_t i = 0; i < kAfter; ++i)
            for (std::size_t c = 0; c < ch; ++c) {
                worst =
                    std::max(worst, std::fabs(sample(seam - kBefore + i, c) - d.at(n - kBefore + i, int(c))));
                worst = std::max(worst, std::fabs(sample(seam + i, c) - d.at(i, int(c))));
            }
        EXPECT_LT(worst, 0.002f);
    }
}

}  // namespace
