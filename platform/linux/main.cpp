/*
 * Turns the command line into a running game. parseOptions() fills Options; run() checks the
 * assets, seeds the random source, opens the trace and the recording, picks a host and builds a
 * headless or windowed platform. A script, the autoplayer or the plain loop then runs the frames
 * through LoopHost, which adds pacing and the stop flag that the signal handler sets. Once run()
 * has returned its exit code, main() shuts down what outlives it: recorder, scenes, audio, SDL and
 * trace.
 */
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <SDL.h>

#include "AssetMarker.h"
#include "DesktopHost.h"
#include "GameApp.h"
#include "GameHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/driver/AutoPlayer.h"
#include "engine/driver/Driver.h"
#include "engine/driver/Registry.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/host/HostBridge.h"
#include "engine/host/ScriptedHost.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* kTitle = "Gearbay";
constexpr const char* kProgram = "gearbay";

constexpr const char* kUsage =
    "usage: gearbay [--assets DIR] [--headless] [--script FILE|-] [--trace FILE] [--seed N]\n"
    "               [--host desktop|scripted|none] [--window WxH] [--fullscreen] [--stats]\n"
    "               [--autoplay] [--render-every-frame] [--fit exact|letterbox]\n"
    "               [--record FILE]\n"
    "\n"
    "  --assets DIR      asset folder (default: assets next to the program, else the\n"
    "                    installed ../share/gearbay/assets)\n"
    "  --headless        no window; every frame is exactly 1/60 s, run as fast as possible\n"
    "  --script FILE|-   run the commands of FILE (- for standard input), then exit\n"
    "  --trace FILE      write every event as one JSON object per line\n"
    "  --seed N          seed of the random source (default: from the clock)\n"
    "  --host KIND       desktop (default with a window), scripted (default headless) or none\n"
    "  --window WxH      window size in pixels\n"
    "  --fullscreen      use the whole screen (F11 or Alt+Enter switches while playing)\n"
    "  --stats           print frames per second, draw calls per frame, frame time\n"
    "                    percentiles (update, draw, swap) and pixels drawn once a second\n"
    "  --autoplay        the game plays itself: one play-through headless; with a window, round\n"
    "                    after round until a person touches the screen\n"
    "  --render-every-frame  headless: draw every frame offscreen (with --stats, to time them)\n"
    "  --fit exact|letterbox  how the game fills a window of another shape than 3:2: stretched\n"
    "                    (exact, the default) or at its own shape with bars beside it\n"
    "  --record FILE     write the session's input to FILE, a script that replays it (for a bug\n"
    "                    report: the command to replay it is at its top)\n"
    "  M (while playing) mutes and unmutes all sound\n"
    "  --help            show this\n";

enum class HostKind { Desktop, Scripted, None };

// An empty optional means the option was not given, which differs from any value: --seed 0 is a
// real seed, and a missing --host lets run() choose by the kind of platform.
struct Options {
    std::string assets;
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> trace;
    std::optional<std::string> record;
    std::optional<std::uint64_t> seed;
    std::optional<HostKind> host;
    std::optional<gb::Size> window;
    bool fullscreen = false;
    bool stats = false;
    bool autoplay = false;
    bool renderEveryFrame = false;
    gb::Fit fit = gb::Fit::Exact;
};

// Takes the whole text or nothing: "12x" stops at the x and fails, as do a sign, a space and a
// number too large for T. After a failure `out` may still have been written, so callers must not
// use it.
template <class T>
bool parseUnsigned(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Splits at the first x: "1280x800" gives 1280 and 800. "1280x800x2" fails, because "800x2" is not
// a number, and so does a side that is empty or zero.
std::optional<gb::Size> parseWindow(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    unsigned w = 0;
    unsigned h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h) || w == 0 || h == 0)
        return std::nullopt;
    return gb::Size(float(w), float(h));
}

// Returns the exit code to stop with, or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    // Exit code 2 marks a command line that cannot be used; run() gives the same code for a bad
    // asset folder.
    auto bad = [](const std::string& why) {
        // One line; the whole usage is --help's.
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kProgram, why.c_str(), kProgram);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value, so the loop does not read it as an option next. It takes
        // whatever follows, dashes included, which is how "--script -" gets through; null means
        // the line ended.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--render-every-frame") {
            o.renderEveryFrame = true;
        } else if (arg == "--assets" || arg == "--script" || arg == "--trace" || arg == "--seed" ||
                   arg == "--host" || arg == "--window" || arg == "--fit" || arg == "--record") {
            const char* v = value();
            if (!v) return bad(arg + " needs a value");
            const std::string text = v;
            if (arg == "--assets") {
                o.assets = text;
            } else if (arg == "--script") {
                o.script = text;
            } else if (arg == "--trace") {
                o.trace = text;
            } else if (arg == "--record") {
                o.record = text;
            } else if (arg == "--seed") {
                std::uint64_t s = 0;
                if (!parseUnsigned(text, s)) return bad("--seed needs a whole number, not '" + text + "'");
                o.seed = s;
            } else if (arg == "--fit") {
                const std::optional<gb::Fit> fit = gb::fitNamed(text);
                if (!fit) return bad("--fit is exact or letterbox, not '" + text + "'");
                o.fit = *fit;
            } else if (arg == "--host") {
                if (text == "desktop")
                    o.host = HostKind::Desktop;
                else if (text == "scripted")
                    o.host = HostKind::Scripted;
                else if (text == "none")
                    o.host = HostKind::None;
                else
                    return bad("--host is desktop, scripted or none, not '" + text + "'");
            } else {
                // Reached by --window alone, as the outer condition lists the names that take a
                // value. A new option with a value needs its name in that list and its own branch
                // before this one, or its text would be read as a window size.
                o.window = parseWindow(text);
                if (!o.window)
                    return bad("--window needs WIDTHxHEIGHT, for example 1280x800, not '" + text + "'");
            }
        } else {
            return bad("unknown option '" + arg + "'");
        }
    }
    return std::nullopt;
}

// The folder the program was started from, through /proc so that it does not depend on
// the working directory.
std::string programDir() {
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the length it returns.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, std::size_t(n));
    const std::size_t slash = path.rfind('/');
    // "/opt/game/bin/gearbay" gives "/opt/game/bin".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Without --assets: the folder beside the program, as in the build tree, else the installed
// one under the prefix (share/gearbay/assets from bin/).
std::string defaultAssetFolder() {
    namespace fs = std::filesystem;
    const fs::path dir = programDir();
    const fs::path beside = dir / GEARBAY_DEFAULT_ASSETS;
    std::error_code ec;
    // With an error_code a failed lookup counts as not there instead of throwing.
    if (fs::exists(beside, ec)) return beside.string();
    // Given back without a look at the disk; checkAssetFolder() then tells the user if it is not
    // there. Any ".." is folded away in the text alone, which keeps the path readable in messages.
    return (dir / GEARBAY_INSTALLED_ASSETS).lexically_normal().string();
}

// Empty when `dir` is an asset folder this program can read; else one line saying why, so
// that a wrong --assets is not a missing-asset report for every picture.
std::string checkAssetFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    const std::string named = "asset folder '" + dir + "'";
    std::error_code ec;
    // Looks once and asks both questions of the same answer; links are followed, so a link to a
    // folder will do.
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) return named + " does not exist";
    if (!fs::is_directory(status)) return named + " is not a folder";
    const gb::AssetMarker marker = gb::readAssetMarker(dir);
    switch (marker.state) {
        case gb::AssetMarker::State::Missing:
            return named + " is not the game's: it has no " + gb::kAssetMarker + " (made by tools/assets)";
        case gb::AssetMarker::State::Damaged:
            return named + " has a damaged " + gb::kAssetMarker;
        case gb::AssetMarker::State::OtherVersion:
            return named + " was made for another version of the game (asset version " + marker.version +
                   ", this game reads " + std::to_string(gb::kAssetVersion) + ")";
        case gb::AssetMarker::State::Ours:
            break;
    }
    // Empty text is the sign that nothing is wrong, and run() tests for exactly that.
    return {};
}

// A path as one shell word, for a command a person copies; a path no line can show is FILE.
std::string shellWord(const std::string& path) {
    // An empty path is not plain: it comes out as '' so that it still counts as a word.
    bool plain = !path.empty();
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "FILE";
        // strchr would also match a zero byte, the end of its own list, but control characters
        // have already returned above.
        if (!std::isalnum(u) && !std::strchr("_./-+=:,@%", c)) plain = false;
    }
    if (plain) return path;
    std::string out = "'";
    // Nothing is special inside single quotes except the quote itself, so that one closes the
    // quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The first lines of a recording: what it is and the command that replays it. The replay
// runs headless on the session's host (the desktop host's exit dialogue is part of the
// game's state there), with links handed to a program that does nothing.
std::vector<std::string> recordingHeader(const Options& o, const char* host, const std::string& path) {
    // Stays empty if the time cannot be broken down, and the header then simply has no date.
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    // Asked of the random source rather than of the options, so a seed taken from the clock is
    // written down too. The source must therefore be seeded before this runs.
    const std::string seed = std::to_string(gb::Random::lastSeed());
    std::string replay = std::string(kProgram) + " --headless --host " + host + " --seed " + seed +
                         " --script " + shellWord(path);
    // The variable is the one UrlOpener reads when it is given no program.
    if (std::string(host) == "desktop") replay = "GEARBAY_URL_OPENER=true " + replay;
    return {
        std::string(kTitle) + " session recorded " + when + ", seed " + seed +
            (o.seed ? "." : " (from the clock)."),
        "Replay it to the same state with:",
        "  " + replay,
        "Touches are in design points (960 x 640, origin bottom-left), each written before the frame",
        "that delivered it; frames counts game frames (none pass in the background).",
    };
}

// The one kind of plain variable a signal handler may write; volatile makes the loop read it
// afresh.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag, since little else is allowed in a handler. The stop takes place when a loop
// next asks quitRequested().
extern "C" void onStopSignal(int) { stopRequested = 1; }

void installSignalHandlers() {
    struct sigaction sa {};
    // The flags stay zero, without SA_RESTART, so a blocking call such as a read can be cut short
    // by the signal instead of carrying on.
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Adds what main knows to the platform's frames: real-time pacing when a person watches,
// and stopping on Ctrl-C or a termination request.
class LoopHost final : public gb::DriverHost {
public:
    // Keeps a reference, so `inner` must outlive this object. The deleted overload below turns
    // away a temporary, which would be gone by the first frame.
    LoopHost(gb::DriverHost& inner, bool realTime) : inner_(inner), realTime_(realTime) {}
    LoopHost(gb::DriverHost&& inner, bool realTime) = delete;

    void runFrame() override {
        // Waits before the frame, not after it, so input is handled close to the time the frame
        // runs.
        if (realTime_) pace();
        inner_.runFrame();
    }
    void enterBackground() override { inner_.enterBackground(); }
    void enterForeground() override { inner_.enterForeground(); }
    bool screenshot(const std::string& path, std::string* error) override {
        return inner_.screenshot(path, error);
    }
    bool contextLoss(std::string* error) override { return inner_.contextLoss(error); }
    bool quitRequested() const override { return stopRequested != 0 || inner_.quitRequested(); }

private:
    using Clock = std::chrono::steady_clock;

    void pace() {
        // Read again for each frame, so a change of interval holds from the next one.
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(gb::SceneManager::instance().getFrameInterval()));
        const auto now = Clock::now();
        // The first frame has no deadline to keep and runs at once.
        if (!started_) {
            started_ = true;
            deadline_ = now;
        }
        // After a long stall (a debugger, a suspended laptop) start afresh rather than race.
        if (now - deadline_ > interval * 10) deadline_ = now;
        std::this_thread::sleep_until(deadline_);
        // Counted from the last deadline, not from now, so small delays do not add up. At 1/60 s a
        // frame that takes 20 ms overruns by about 3 ms; the next sleep ends at once and the
        // schedule is caught up. A lag of more than ten intervals, about 167 ms, is dropped above
        // instead.
        deadline_ += interval;
    }

    gb::DriverHost& inner_;
    bool realTime_;
    bool started_ = false;
    Clock::time_point deadline_;
};

// A shop display: the game plays round after round, each with other choices, until a
// person touches the window; from then on it is theirs.
int demo(gb::DriverHost& loop, const gb::WindowPlatform& window) {
    gb::SceneManager& sm = gb::SceneManager::instance();
    // The count at the start is the mark: while it is unchanged nobody has touched the window. It
    // is not updated, so a demo that has stopped does not come back.
    const std::uint64_t touchesBefore = window.touchesBegun();
    std::uint64_t round = 0;
    std::unique_ptr<gb::AutoPlayer> player;
    std::string progress;
    // Frames in a row with the same progress text. Past 3600, a minute at 60 frames a second, the
    // round counts as stuck.
    long still = 0;
    while (!loop.quitRequested()) {
        if (player && window.touchesBegun() != touchesBefore) {
            // With the player gone neither branch is taken again, as the touch count has moved on;
            // the loop just runs frames for the person.
            player.reset();
            std::fprintf(stderr, "%s: a person is playing; the demo stops\n", kProgram);
        } else if (touchesBefore == window.touchesBegun() && (!player || player->roundDone())) {
            // Started from seed 100, the rounds get 100, 101, 102 and so on. Each one differs, yet
            // the whole demo can be repeated from the one seed.
            player = gb::AutoPlayer::make({0, gb::Random::lastSeed() + round++});
            still = 0;
        }
        if (player) {
            // A round that stops getting anywhere starts again from the main menu.
            if (const std::string now = player->progress(); now != progress) {
                progress = now;
                still = 0;
            } else if (++still > 60 * 60) {
                std::fprintf(stderr, "%s: the demo got stuck (%s); starting again\n", kProgram, now.c_str());
                // When no such scene is registered the game stays where it is, and only the player
                // is replaced.
                if (auto first = gb::SceneRegistry::find("MainScene")) {
                    sm.replaceSceneNow(first());
                    // This jump is not a touch, so the recorder is told of it; a replay would
                    // otherwise stay in the stuck scene.
                    gb::SessionRecorder::command({"goto", "MainScene"});
                }
                // A fresh seed as well, so that the same choices do not lead straight back to the
                // same place.
                player = gb::AutoPlayer::make({0, gb::Random::lastSeed() + round++});
                still = 0;
            }
            // Must come before runFrame(), so that the touches it makes are there for that frame.
            player->beforeFrame(sm.input());
        }
        loop.runFrame();
    }
    return 0;
}

// Gives the program's exit code: 2 for an asset folder that cannot be used, 1 when a later step
// fails, 0 for a normal end. The steps depend on their order, and main() cleans up after an early
// return as well.
int run(const Options& o) {
    const std::string assets = o.assets.empty() ? defaultAssetFolder() : o.assets;
    if (const std::string why = checkAssetFolder(assets); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
        return 2;
    }

    // Comes before the recorder opens, because the recording's header asks for this seed.
    gb::Random::seed(
        o.seed ? *o.seed
               : std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count()));

    if (o.trace && !gb::Trace::open(*o.trace)) {
        // errno still belongs to the failed open here; a call put in between could change it.
        std::fprintf(stderr, "%s: cannot write the trace to '%s': %s\n", kProgram, o.trace->c_str(),
                     std::strerror(errno));
        return 1;
    }

    gb::Assets::setRoot(assets);

    // Settled before the recording opens, since its replay command names the host in use and not
    // the option given.
    const HostKind hostKind = o.host.value_or(o.headless ? HostKind::Scripted : HostKind::Desktop);
    if (o.record) {
        // Replaying a recording while recording again must not wipe the script first.
        std::error_code ec;
        // Compares the files, not their names, so "run.txt" and "./run.txt" are found to be the
        // same. If the recording does not exist yet, the error goes to `ec` and the answer is
        // false.
        if (o.script && std::filesystem::equivalent(*o.script, *o.record, ec)) {
            std::fprintf(stderr, "%s: --record '%s' would overwrite the script being run\n", kProgram,
                         o.record->c_str());
            return 1;
        }
        const char* host = hostKind == HostKind::Desktop ? "desktop"
                           : hostKind == HostKind::None  ? "none"
                                                         : "scripted";
        std::string error;
        if (!gb::SessionRecorder::open(*o.record, recordingHeader(o, host, *o.record), &error)) {
            std::fprintf(stderr, "%s: cannot write the recording to '%s': %s\n", kProgram, o.record->c_str(),
                         error.c_str());
            return 1;
        }
    }
    // Borrowed from the bridge, which owns the host; null with the other two kinds. The driver
    // gets it below.
    gb::ScriptedHost* scripted = nullptr;
    switch (hostKind) {
        case HostKind::Desktop:
            gb::HostBridge::setBackend(std::make_unique<DesktopHost>(GameHost::description()));
            break;
        case HostKind::None:
            gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
            break;
        case HostKind::Scripted: {
            auto host = std::make_unique<gb::ScriptedHost>(GameHost::description());
            // Taken before the move, which leaves `host` empty.
            scripted = host.get();
            gb::HostBridge::setBackend(std::move(host));
            break;
        }
    }

    if (o.window) gb::SceneManager::instance().setFrameSize(*o.window);
    // Known before the first scene loads its pictures, so that they are decoded once.
    if (o.window)
        gb::TextureCache::instance().setScale(
            gb::TextureCache::scaleFor(*o.window, gb::SceneManager::instance().getWinSize()));

    // Headless runs faster than real time; its sound goes to a device that plays nothing,
    // through the same decoding as a real one.
    if (o.headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The hint above has to be in place before this opens the device. Its override priority also
    // beats a driver named in the environment.
    gb::AudioEngine::instance().setBackend(gb::openBestAudioBackend());

    // The order of these locals matters: the platform is given the app, the loop refers to the
    // platform and the driver to the loop. They are destroyed in reverse, so none outlives what it
    // uses.
    GameApp app;
    std::unique_ptr<gb::PlatformBase> platform;
    // Set only with a window, so it also serves as the test for one further down.
    gb::WindowPlatform* windowed = nullptr;
    if (o.headless) {
        auto headless = std::make_unique<gb::HeadlessPlatform>(app);
        headless->setRenderEveryFrame(o.renderEveryFrame);
        headless->setStats(o.stats);
        platform = std::move(headless);
    } else {
        gb::WindowPlatformOptions wo;
        // Without --window the platform options keep their own default size.
        if (o.window) wo.window = *o.window;
        wo.fullscreen = o.fullscreen;
        wo.fit = o.fit;
        wo.stats = o.stats;
        wo.title = kTitle;
        wo.programName = kProgram;
        auto window = std::make_unique<gb::WindowPlatform>(app, wo);
        windowed = window.get();
        platform = std::move(window);
    }
    // Only a window is paced; headless frames run one after another without a wait.
    LoopHost loop(*platform, !o.headless);
    gb::Driver driver(loop, scripted);

    // A script that cannot be read or has a bad line fails before the game starts.
    if (o.script) {
        std::string error;
        if (!driver.loadFile(*o.script, &error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
    }

    if (!app.onLaunched()) {
        std::fprintf(stderr, "%s: the game could not start\n", kProgram);
        return 1;
    }
    // Opened once the first scene is built, so that its pictures decode on the workers while
    // the window and its context are made.
    if (windowed) {
        std::string error;
        if (!windowed->open(&error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        if (windowed->window()->isOffscreen())
            std::fprintf(stderr, "%s: no display, drawing offscreen\n", kProgram);
    }

    // Comes before the autoplay cases, so with both options the script runs and --autoplay has no
    // effect. When the script ends the program ends too.
    if (o.script) {
        std::string error;
        if (!driver.run(&error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        return 0;
    }

    if (o.autoplay && o.headless) {
        std::string error;
        // Autoplay without a window is run as a script of one command, so the same driver loads
        // it, runs it and reports its errors.
        if (!driver.loadText("autoplay\n", &error) || !driver.run(&error)) {
            std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
            return 1;
        }
        return 0;
    }
    // The headless case has returned above, so the platform here is the window one and the cast
    // holds.
    if (o.autoplay) return demo(loop, *static_cast<gb::WindowPlatform*>(platform.get()));

    while (!loop.quitRequested()) loop.runFrame();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Nothing has been started yet, so there is nothing to shut down. --help leaves here with 0, a
    // bad option with 2.
    if (const std::optional<int> exitCode = parseOptions(argc, argv, options)) return *exitCode;
    installSignalHandlers();
    // By the time this returns, the app, the platform and the driver are destroyed, so the steps
    // below work on the shared singletons alone.
    const int code = run(options);
    // Before the reset, which starts the frame count again.
    gb::SessionRecorder::close();
    gb::SceneManager::instance().reset();
    // Has its turn before SDL_Quit(), while the audio library beneath it is still up.
    gb::AudioEngine::instance().reset();
    SDL_Quit();
    // Last, so that events written during the shutdown can still reach the file.
    gb::Trace::close();
    return code;
}
