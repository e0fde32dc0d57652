#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameApp.h"
#include "GameHost.h"
#include "SdlEvents.h"
#include "TestSupport.h"
#include "engine/base/Random.h"
#include "engine/driver/Driver.h"
#include "engine/driver/SessionRecorder.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Texture.h"
#include "platform/linux/DesktopHost.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

bool hasLine(const std::string& text, const std::string& start) {
    for (const std::string& l : linesOf(text))
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// A path as a shell word, and as a script word.
std::string quoted(const std::string& s) { return "'" + s + "'"; }
std::string scriptWord(const std::string& s) { return "\"" + s + "\""; }

// Runs a shell command line; its exit code, -1 when it did not exit.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where the first difference of two dumps is, for a message a person can read.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = i > 200 ? i - 200 : 0;
    return "at byte " + std::to_string(i) + ":\n  session: " + a.substr(from, 300) +
           "\n  replay:  " + b.substr(from, 300);
}

#ifdef GEARBAY_EXE

constexpr std::uint64_t kSeed = 4242;
constexpr int kWindowW = 1280;
constexpr int kWindowH = 720;

// The game in a real window platform (offscreen: no display), fed with the SDL events a
// person's mouse, touch screen and keys make, recorded as the program records.
class RecordSession : public gbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        dir = gbtest::freshTestDir("record");
        recording = dir / "session.txt";
        gb::Assets::setRoot(GEARBAY_ASSET_DIR);
        gb::TextureCache::instance().clear();
        gb::HostBridge::setBackend(std::make_unique<DesktopHost>(GameHost::description(), "true"));
        gb::Random::seed(kSeed);
        std::string error;
        ASSERT_TRUE(gb::SessionRecorder::open(recording.string(), {"a window session of the tests"}, &error))
            << error;
        ASSERT_TRUE(app.onLaunched());
        gb::WindowPlatformOptions o;
        o.window = {float(kWindowW), float(kWindowH)};
        platform = std::make_unique<gb::WindowPlatform>(app, o);
        ASSERT_TRUE(platform->open(&error)) << error;
        ASSERT_TRUE(platform->window()->isOffscreen());
    }
    void TearDown() override {
        gb::SessionRecorder::close();
        platform.reset();
        EngineTest::TearDown();
        gb::HostBridge::setBackend(std::make_unique<gb::NoHostBackend>());
        gb::TextureCache::instance().clear();
    }

    // A design point where the window's mouse reports it, in whole window units.
    static void mouse(Uint32 type, gb::Vec2 at) {
        gbtest::pushMouse(type, int(at.x * kWindowW / 960.0f), int((640.0f - at.y) * kWindowH / 640.0f));
    }
    static void finger(Uint32 type, SDL_FingerID id, gb::Vec2 at) {
        gbtest::pushFinger(type, id, at.x / 960.0f, (640.0f - at.y) / 640.0f, 3);
    }
    static void key(SDL_Keycode sym, SDL_Scancode code) { gbtest::pushKey(sym, code); }
    static void window(SDL_WindowEventID what) { gbtest::pushWindowEvent(what); }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) platform->runFrame();
    }
    // Frames until `scene` runs with its fade over; false after `most` frames.
    bool runUntil(const std::string& scene, int most) {
        for (int i = 0; i < most; ++i) {
            const gb::Scene* s = sm().getRunningScene();
            if (s && s->getName() == scene && !sm().isTransitionRunning()) return true;
            platform->runFrame();
        }
        return false;
    }
    // The middle of a node of the scene, or of the overlay.
    static gb::Vec2 middleOf(const std::string& name) { return middle(gb::Driver::findNode(name), name); }
    static gb::Vec2 overlayMiddleOf(const std::string& name) {
        return middle(sm().getOverlay() ? sm().getOverlay()->findByName(name) : nullptr, name);
    }
    static gb::Vec2 middle(const gb::Node* n, const std::string& name) {
        EXPECT_NE(n, nullptr) << name;
        if (!n) return {};
        const gb::Rect r = n->getWorldBoundingBox();
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }

    GameApp app;
    std::unique_ptr<gb::WindowPlatform> platform;
    fs::path dir;
    fs::path recording;
};

TEST_F(RecordSession, RecordsAScriptedSessionThroughTheWindowPlatformAndReplaysItToTheSameDump) {
    run(30);
    // Escape on the main menu: the desktop host's dialogue comes up over the game and takes
    // every touch; the mouse answers no.
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    run(15);
    ASSERT_NE(sm().getOverlay(), nullptr);
    // While it is up, Play hears nothing.
    finger(SDL_FINGERDOWN, 401, {805.5873f, 338.8261f});
    finger(SDL_FINGERUP, 401, {805.5873f, 338.8261f});
    run(2);
    const gb::Vec2 no = overlayMiddleOf("no");
    mouse(SDL_MOUSEBUTTONDOWN, no);
    mouse(SDL_MOUSEMOTION, no + gb::Vec2(3, 1));
    mouse(SDL_MOUSEBUTTONUP, no + gb::Vec2(3, 1));
    run(5);
    ASSERT_EQ(sm().getOverlay(), nullptr);

    // Another window in front for a while: no game frame passes.
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    run(20);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    run(3);

    // Play with a finger of the touch screen, through the loading screen.
    finger(SDL_FINGERDOWN, 501, {805.5873f, 338.8261f});
    finger(SDL_FINGERUP, 501, {805.5873f, 338.8261f});
    ASSERT_TRUE(runUntil("SelectionScene", 1500));

    // Two fingers: one picks the fire engine while the other rests and slides.
    const gb::Vec2 car = middleOf("carButton2");
    finger(SDL_FINGERDOWN, 601, car);
    finger(SDL_FINGERDOWN, 602, {150.25f, 420.5f});
    run(2);
    finger(SDL_FINGERMOTION, 602, {190.75f, 400.125f});
    finger(SDL_FINGERMOTION, 601, car + gb::Vec2(2, -2));
    run(3);
    finger(SDL_FINGERUP, 601, car + gb::Vec2(2, -2));
    run(1);
    finger(SDL_FINGERUP, 602, {200, 390});
    ASSERT_TRUE(runUntil("CarScratchRemover", 2400));
    // The car comes in on the crane; the hand shows once it stands.
    for (int i = 0; i < 600 && !gb::Driver::findNode("hintHand")->isVisible(); ++i) platform->runFrame();
    ASSERT_TRUE(gb::Driver::findNode("hintHand")->isVisible());

    // A scratch by mouse; a finger on another while the tool is busy.
    mouse(SDL_MOUSEBUTTONDOWN, middleOf("scratchSprites[1]"));
    mouse(SDL_MOUSEBUTTONUP, middleOf("scratchSprites[1]"));
    run(40);
    finger(SDL_FINGERDOWN, 701, middleOf("scratchSprites[4]"));
    finger(SDL_FINGERUP, 701, middleOf("scratchSprites[4]"));
    run(440);
    // The dialogue again, over the station: the scratch under it is not touched. Without the
    // dialogue in the replay, that scratch would be repaired and the next one not.
    key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    run(10);
    finger(SDL_FINGERDOWN, 702, middleOf("scratchSprites[2]"));
    run(1);
    finger(SDL_FINGERUP, 702, middleOf("scratchSprites[2]"));
    run(3);
    mouse(SDL_MOUSEBUTTONDOWN, overlayMiddleOf("no"));
    mouse(SDL_MOUSEBUTTONUP, overlayMiddleOf("no"));
    run(2);
    ASSERT_EQ(sm().getOverlay(), nullptr);
    finger(SDL_FINGERDOWN, 703, middleOf("scratchSprites[3]"));
    finger(SDL_FINGERUP, 703, middleOf("scratchSprites[3]"));
    run(150);

    // Scratch 1 is repaired and 3 under repair; 2 and 4 were never started.
    for (int n = 1; n <= 4; ++n) {
        const gb::Node* scratch = gb::Driver::findNode("scratchSprites[" + std::to_string(n) + "]");
        EXPECT_EQ(scratch->getScaleX() == 1.0f && scratch->getNumberOfRunningActions() == 0, n == 2 || n == 4)
            << n;
    }
    const std::string session = gb::Driver::dumpState().dump();
    gb::SessionRecorder::close();
    const std::string recorded = readFile(recording);
    // Every kind of input went through: mouse, two fingers by id, the back key, the lifecycle.
    for (const char* start : {"down ", "move ", "up ", "touch 1 down ", "touch 2 move ", "touch 1 up ",
                              "back", "background", "foreground"})
        EXPECT_TRUE(hasLine(recorded, start)) << start << " in\n" << recorded;
    EXPECT_EQ(sm().getRunningScene()->getName(), "CarScratchRemover");

    // Replayed headless, on the desktop host as the session was, in a process of its own.
    std::ofstream(recording, std::ios::app) << "dump " << scriptWord((dir / "replay.json").string()) << "\n";
    const std::string err = (dir / "replay.err").string();
    ASSERT_EQ(shell("GEARBAY_URL_OPENER=true '" GEARBAY_EXE "' --headless --host desktop --seed " +
                    std::to_string(kSeed) + " --script " + quoted(recording.string()) + " >/dev/null 2>" +
                    quoted(err)),
              0)
        << readFile(err);
    const std::string replayed = readFile(dir / "replay.json");
    EXPECT_EQ(replayed, session + "\n") << firstDifference(session, replayed);
}

// The program itself: its header says how to replay, the file stands a kill, and a file it
// cannot write stops it before anything starts.
class RecordProgram : public ::testing::Test {
protected:
    void SetUp() override { dir = gbtest::freshTestDir("record-program"); }

    fs::path script(const std::string& name, const std::string& text) const {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    // The program in a window with no display (offscreen), its stderr kept.
    std::string windowCommand(const std::string& args) const {
        return "env -u DISPLAY -u WAYLAND_DISPLAY GEARBAY_URL_OPENER=true '" GEARBAY_EXE "' " + args +
               " </dev/null >/dev/null 2>>" + quoted((dir / "stderr.txt").string());
    }
    // The replay command of a recording's header, run by the shell as a person would paste it.
    int replayFromHeader(const fs::path& file, const std::string& env = {}) const {
        const std::vector<std::string> lines = linesOf(readFile(file));
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] != "# Replay it to the same state with:") continue;
            std::string command = lines[i + 1];
            EXPECT_EQ(command.rfind("#   ", 0), 0u) << command;
            command = command.substr(4);
            const std::size_t program = command.find("gearbay ");
            EXPECT_NE(program, std::string::npos) << command;
            command.replace(program, 7, quoted(GEARBAY_EXE));
            return shell(env + command + " >/dev/null 2>>" + quoted((dir / "stderr.txt").string()));
        }
        ADD_FAILURE() << "no replay command in\n" << readFile(file);
        return -1;
    }
    std::string stderrText() const { return readFile(dir / "stderr.txt"); }

    fs::path dir;
};

TEST_F(RecordProgram, TheHeaderReplaysAWindowSessionToTheSameDump) {
    // From the clock's seed: the header must carry it. A link, the exit dialogue and its no,
    // two fingers and the lifecycle, in real time.
    const fs::path session = dir / "session.json";
    const fs::path file = dir / "bug.txt";
    const fs::path run = script("session.txt",
                                "frames 20\n"
                                "tap 767.7 246.1\n"
                                "frames 5\n"
                                "back\n"
                                "frames 15\n"
                                "tap 620 260\n"
                                "frames 5\n"
                                "tap 805 338\n"
                                "frames 30\n"
                                "touch 1 down 100 100\n"
                                "touch 2 down 300.3 200.7\n"
                                "frames 2\n"
                                "touch 2 move 310.1 210.9\n"
                                "touch 1 up 100 100\n"
                                "frames 1\n"
                                "touch 2 up 310.1 210.9\n"
                                "background\n"
                                "frames 10\n"
                                "foreground\n"
                                "frames 40\n"
                                "expect-scene LoadingScene\n"
                                "dump " +
                                    scriptWord(session.string()) + "\n");
    ASSERT_EQ(shell(windowCommand("--record " + quoted(file.string()) + " --script " + quoted(run.string()))),
              0)
        << stderrText();
    const std::string recorded = readFile(file);
    EXPECT_TRUE(hasLine(recorded, "# the session ended after ")) << recorded;

    // The replay's links go nowhere: a browser that leaves a mark would show it.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path mark = dir / "browser-opened";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch " << quoted(mark.string()) << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const fs::path replay = dir / "replay.json";
    std::ofstream(file, std::ios::app) << "dump " << scriptWord(replay.string()) << "\n";
    ASSERT_EQ(replayFromHeader(file, "PATH=" + quoted(bin.string()) + ":\"$PATH\" "), 0) << stderrText();
    EXPECT_FALSE(fs::exists(mark));
    const std::string a = readFile(session);
    const std::string b = readFile(replay);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << firstDifference(a, b);
}

// The monkey's many fingers, cancels, back keys, lifecycle and lost contexts, and the game's
// own player between, recorded headless and replayed.
TEST_F(RecordProgram, AMonkeySessionReplaysToTheSameDump) {
    const fs::path file = dir / "monkey.txt";
    const fs::path session = dir / "session.json";
    const fs::path run = script("monkey-run.txt",
                                "goto CarScratchRemover\n"
                                "monkey 3000\n"
                                "autoplay until ColorScene\n"
                                "monkey 1500\n"
                                "dump " +
                                    scriptWord(session.string()) + "\n");
    ASSERT_EQ(shell("'" GEARBAY_EXE "' --headless --seed 2 --record " + quoted(file.string()) + " --script " +
                    quoted(run.string()) + " >/dev/null 2>>" + quoted((dir / "stderr.txt").string())),
              0)
        << stderrText();
    const std::string recorded = readFile(file);
    for (const char* start :
         {"goto CarScratchRemover", "touch 3 down ", "touch 3 cancel ", "back", "background", "context-loss"})
        EXPECT_TRUE(hasLine(recorded, start)) << start;
    const fs::path replay = dir / "replay.json";
    std::ofstream(file, std::ios::app) << "dump " << scriptWord(replay.string()) << "\n";
    ASSERT_EQ(replayFromHeader(file), 0) << stderrText();
    const std::string a = readFile(session);
    const std::string b = readFile(replay);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << firstDifference(a, b);
}

// Killed mid-session, the file holds whole lines up to the last frame begun and loads as a
// script; stopped by a signal, it ends as a finished session does.
TEST_F(RecordProgram, AKilledSessionLeavesAScriptThatRuns) {
    const fs::path run = script("long.txt",
                                "frames 10\n"
                                "tap 805 338\n"
                                "frames 30\n"
                                "touch 4 down 200 200\n"
                                "frames 3\n"
                                "touch 4 up 210 190\n"
                                "wait 120\n");
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path file = dir / ("killed-" + std::to_string(signal) + ".txt");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c",
                    ("exec " +
                     windowCommand("--record " + quoted(file.string()) + " --script " + quoted(run.string())))
                        .c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Until the last touch has been delivered and some frames have followed it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool reached = false;
        while (!reached && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::vector<std::string> lines = linesOf(readFile(file));
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                if (lines[i] == "touch 4 up 210 190" && lines[i + 1].rfind("frames ", 0) == 0 &&
                    std::stol(lines[i + 1].substr(7)) > 20)
                    reached = true;
        }
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(reached) << readFile(file) << stderrText();

        const std::string text = readFile(file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(hasLine(text, "# the session ended after "), signal == SIGTERM) << text;
        EXPECT_EQ(replayFromHeader(file), 0) << text << stderrText();
    }
}

TEST_F(RecordProgram, AFileThatCannotBeWrittenOrIsTheScriptIsOneLineAndExitOne) {
    for (const std::string& path : {(dir / "no-folder" / "bug.txt").string(), dir.string()}) {
        const fs::path err = dir / "refused.txt";
        fs::remove(err);
        EXPECT_EQ(shell("env -u DISPLAY -u WAYLAND_DISPLAY '" GEARBAY_EXE "' --record " + quoted(path) +
                        " </dev/null >/dev/null 2>" + quoted(err.string())),
                  1);
        const std::string why = path == dir.string() ? "Is a directory" : "No such file or directory";
        EXPECT_EQ(readFile(err), "gearbay: cannot write the recording to '" + path + "': " + why + "\n");
    }
    // Nor may it be the script being run, under whatever name: that is the bug report.
    const fs::path bug = script("bug.txt", "frames 3\n");
    fs::create_symlink(bug, dir / "link.txt");
    const fs::path err = dir / "refused.txt";
    EXPECT_EQ(shell("'" GEARBAY_EXE "' --headless --script " + quoted(bug.string()) + " --record " +
                    quoted((dir / "link.txt").string()) + " 2>" + quoted(err.string())),
              1);
    EXPECT_EQ(readFile(err), "gearbay: --record '" + (dir / "link.txt").string() +
                                 "' would overwrite the script being run\n");
    EXPECT_EQ(readFile(bug), "frames 3\n");
}

#endif

}  // namespace
