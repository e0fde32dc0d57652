package gluetest;

import com.quillfern.Gearbay.GameNative;
import com.quillfern.Gearbay.Gearbay;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Drives the native glue as the activity and its GL view do: init on the main thread, then
 * every other call on one thread standing for the view's GL thread, with a context of our own
 * current on it. Usage: Harness ASSET_FOLDER OUTPUT_FOLDER. Exits non-zero on the first check
 * that fails.
 */
public final class Harness {
    // Not the game's 3:2, so that a mix-up of x and y scale shows in where touches land.
    static final int W = 1152;
    static final int H = 720;
    static final float DESIGN_W = 960;
    static final float DESIGN_H = 640;
    // A pointer lands within this many design points of where it was aimed.
    static final float TOUCH_TOLERANCE = 0.5f;
    // One frame of the main menu's pulsing buttons apart, a lost context must change little else.
    static final int PIXEL_DIFFERENCE = 48;
    static final double CHANGED_PIXELS_ALLOWED = 0.02;

    private static Path out;
    private static final List<String> trace = new ArrayList<>();
    private static int checks = 0;

    private Harness() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: Harness ASSET_FOLDER OUTPUT_FOLDER");
            System.exit(2);
        }
        out = Paths.get(args[1]);
        Files.createDirectories(out);
        System.loadLibrary("gearbay");
        System.loadLibrary("gearbaytestgl");
        // The activity's onCreate, on its UI thread, before the view exists.
        GameNative.init(null, args[0]);

        final Throwable[] failure = new Throwable[1];
        Thread gl = new Thread(() -> {
            try {
                run();
            } catch (Throwable t) {
                failure[0] = t;
            }
        }, "GLThread");
        gl.start();
        gl.join();
        if (failure[0] != null) {
            System.err.println("FAILED after " + checks + " checks:");
            failure[0].printStackTrace();
            System.exit(1);
        }
        System.out.println("all " + checks + " checks passed");
        System.exit(0);
    }

    private static void run() throws Exception {
        TestGl.startTrace();
        firstSurfaceStartsTheMainMenu();
        touchesKeepTheirIds();
        backAsksTheHostToLeave();
        pauseStopsTheLoopAndTheMusic();
        lostContextIsRebuilt();
        gateOpensTheStoreOnlyForTheRightAnswer();
        playLeadsToTheLoadingScreen();
        paintSurvivesALostContext();
    }

    static void firstSurfaceStartsTheMainMenu() {
        require(TestGl.create(W, H), "no offscreen GL ES 2.0 context");
        GameNative.onSurfaceCreated();
        GameNative.onSurfaceChanged(W, H);
        GameNative.onResume();
        frames(1);
        check(TestGl.sceneName().equals("MainScene"), "the first surface runs the main menu (running: '"
                + TestGl.sceneName() + "')");
        final long first = TestGl.frame();
        frames(30);
        check(TestGl.frame() == first + 30, "each onDrawFrame is one frame: " + first + " + 30 frames gave "
                + TestGl.frame());
        check(events("scene").size() == 1, "one scene started at launch: " + events("scene"));
        check(TestGl.musicPlaying(), "the main menu's music plays");
        check(TestGl.dump().contains("\"playButton\""), "the dump shows the main menu's Play button");
        final byte[] shown = screenshot("main-menu.png");
        check(distinctColours(shown) > 50, "the main menu is drawn, not a blank surface");
    }

    static void touchesKeepTheirIds() {
        // Two fingers on the main menu's sky, away from its buttons.
        final float[][] at = {{120, 580}, {420, 560}};
        final int[] ids = {0, 3};
        take();
        for (int i = 0; i < 2; ++i) GameNative.onTouch(0, ids[i], px(at[i][0]), py(at[i][1]));
        frames(1);
        for (int i = 0; i < 2; ++i) GameNative.onTouch(1, ids[i], px(at[i][0] + 10), py(at[i][1] - 10));
        frames(1);
        GameNative.onTouch(2, ids[1], px(at[1][0] + 10), py(at[1][1] - 10));
        GameNative.onTouch(3, ids[0], px(at[0][0] + 10), py(at[0][1] - 10));
        frames(1);
        final List<String> touches = events("touch");
        final TreeSet<Integer> began = new TreeSet<>();
        for (String t : touches) {
            if (!field(t, "phase").equals("\"began\"")) continue;
            final int id = Integer.parseInt(field(t, "id"));
            began.add(id);
            final int i = id == ids[0] ? 0 : 1;
            final float x = Float.parseFloat(field(t, "x"));
            final float y = Float.parseFloat(field(t, "y"));
            check(Math.abs(x - at[i][0]) <= TOUCH_TOLERANCE && Math.abs(y - at[i][1]) <= TOUCH_TOLERANCE,
                    "pointer " + id + " lands at (" + at[i][0] + ", " + at[i][1] + ") (got " + x + ", " + y
                            + ")");
        }
        check(began.toString().equals("[0, 3]"), "two pointers begin as touches 0 and 3: " + touches);
        final String phases = phases(touches);
        check(phases.equals("began began moved moved ended cancelled"),
                "each pointer's down, move, up and cancel reach the game in order: " + phases);
    }

    static void backAsksTheHostToLeave() {
        GameNative.onBackPressed();
        frames(1);
        check(Gearbay.count("showExitDialogue") == 1,
                "the back key calls showExitDialogue once: " + Gearbay.calls);
    }

    static void pauseStopsTheLoopAndTheMusic() {
        take();
        GameNative.onPause();
        final long paused = TestGl.frame();
        frames(20);
        check(TestGl.frame() == paused, "no frame runs in the background");
        check(!TestGl.musicPlaying(), "the music stops in the background");
        check(events("music-pause").size() == 1, "the game pauses its music: " + trace);
        GameNative.onResume();
        frames(5);
        check(TestGl.frame() == paused + 5, "frames run again once resumed");
        check(TestGl.musicPlaying(), "the music plays again once resumed");
        check(events("music-resume").size() == 1, "the game resumes its music");
    }

    // The activity goes to the background, the view gives its context up and makes a new one
    // on its return, as a phone does; then one frame on it.
    static void loseTheContext() {
        GameNative.onPause();
        TestGl.destroy();
        require(TestGl.create(W, H), "no new context");
        GameNative.onResume();
        GameNative.onSurfaceCreated();
        GameNative.onSurfaceChanged(W, H);
        frames(1);
    }

    static void lostContextIsRebuilt() {
        frames(1);
        final byte[] before = screenshot("before-lost-context.png");
        take();
        loseTheContext();
        final byte[] after = screenshot("after-lost-context.png");
        check(events("scene").isEmpty(), "a new surface does not launch the game again: " + trace);
        check(TestGl.sceneName().equals("MainScene"), "the main menu is still running");
        final double changed = changedFraction(before, after);
        check(changed <= CHANGED_PIXELS_ALLOWED, String.format(
                "the first frame on the new context looks like the last on the old one"
                        + " (%.2f%% of pixels differ)", changed * 100));
    }

    static void gateOpensTheStoreOnlyForTheRightAnswer() {
        showGate();
        final String url = lastOpenUrl();
        check(Gearbay.count("openStorePage") == 0, "nothing opens while the gate asks");
        // A wrong answer shuts the gate and opens nothing.
        final int[] q = TestGl.gateQuestion();
        type(q[0] + q[1] == 18 ? 17 : q[0] + q[1] + 1);
        frames(10);
        check(TestGl.gateQuestion() == null, "a wrong answer shuts the gate");
        check(Gearbay.count("openStorePage") == 0, "a wrong answer opens nothing: " + Gearbay.calls);

        showGate();
        final int[] again = TestGl.gateQuestion();
        type(again[0] + again[1]);
        frames(30);
        check(TestGl.gateQuestion() == null, "the right answer shuts the gate");
        check(Gearbay.count("openStorePage") == 1,
                "the right answer opens the store page once: " + Gearbay.calls);
        check(Gearbay.calls.contains("openStorePage " + url), "the page opened is the one asked for: " + url);
    }

    static void playLeadsToTheLoadingScreen() {
        tapNode("playButton");
        for (int i = 0; i < 120 && !TestGl.sceneName().equals("LoadingScene"); ++i) frames(1);
        check(TestGl.sceneName().equals("LoadingScene"), "a tap on Play leads to the loading screen");
        screenshot("loading.png");
    }

    // The paint shop paints through a render target: what it holds cannot be read from a dead
    // context, so it is read back when the game goes to the background.
    static void paintSurvivesALostContext() {
        require(TestGl.gotoScene("ColorScene"), "no paint shop");
        frames(60);
        tapNode("colourButton");
        frames(30);
        tapNode("colourBottles[3]");
        // Long enough for the spray to have reached both ends of the car.
        frames(720);
        check(TestGl.dump().contains("\"carPaintMask\""), "the paint shop sprays through its mask");
        final byte[] before = screenshot("paint-before-lost-context.png");
        loseTheContext();
        final byte[] after = screenshot("paint-after-lost-context.png");
        final double changed = changedFraction(before, after);
        check(changed <= CHANGED_PIXELS_ALLOWED, String.format(
                "the paint sprayed so far is there on the new context (%.2f%% of pixels differ)",
                changed * 100));
    }

    // The main menu's Games button: the host queues the gate, which is up a frame later.
    private static void showGate() {
        final long opened = Gearbay.count("openURL");
        tapNode("gamesButton");
        frames(1);
        check(Gearbay.count("openURL") == opened + 1, "the Games button calls openURL: " + Gearbay.calls);
        frames(1);
        check(TestGl.gateQuestion() != null, "openURL puts the grown-ups' gate up");
        // Until its pop is over, the keys are not where they end up.
        frames(15);
    }

    private static String lastOpenUrl() {
        for (int i = Gearbay.calls.size() - 1; i >= 0; --i)
            if (Gearbay.calls.get(i).startsWith("openURL ")) return Gearbay.calls.get(i).substring(8);
        throw new AssertionError("no openURL call");
    }

    private static void type(int answer) {
        tapNode("key " + answer / 10);
        frames(1);
        tapNode("key " + answer % 10);
        frames(1);
    }

    private static void tapNode(String name) {
        final float[] box = TestGl.nodeBox(name);
        require(box != null, "no node named '" + name + "'");
        final float x = px(box[0] + box[2] / 2);
        final float y = py(box[1] + box[3] / 2);
        GameNative.onTouch(0, 0, x, y);
        GameNative.onTouch(2, 0, x, y);
    }

    // Runs what is queued for the GL thread, then draws a frame, as the view's thread does.
    private static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Runnable event;
            while ((event = Gearbay.pending.poll()) != null) event.run();
            GameNative.onDrawFrame();
        }
    }

    private static float px(float x) {
        return x * W / DESIGN_W;
    }

    private static float py(float y) {
        return (DESIGN_H - y) * H / DESIGN_H;
    }

    private static byte[] screenshot(String name) {
        require(TestGl.savePng(out.resolve(name).toString()), "no picture " + name);
        final byte[] pixels = TestGl.readPixels();
        require(pixels != null && pixels.length == W * H * 4, "no whole frame of pixels");
        return pixels;
    }

    private static int distinctColours(byte[] rgba) {
        final TreeSet<Integer> seen = new TreeSet<>();
        for (int i = 0; i < rgba.length && seen.size() <= 1000; i += 4 * 97)
            seen.add((rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8 | (rgba[i + 2] & 0xff));
        return seen.size();
    }

    private static double changedFraction(byte[] a, byte[] b) {
        long changed = 0;
        for (int i = 0; i < a.length; i += 4) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = Math.max(most, Math.abs((a[i + c] & 0xff) - (b[i + c] & 0xff)));
            if (most > PIXEL_DIFFERENCE) ++changed;
        }
        return (double) changed / (a.length / 4);
    }

    // The trace since the last take; events(...) looks in what was taken since.
    private static void take() {
        TestGl.takeTrace();
        trace.clear();
    }

    private static List<String> events(String ev) {
        for (String line : TestGl.takeTrace().split("\n"))
            if (!line.isEmpty()) trace.add(line);
        final Pattern p = Pattern.compile("\"ev\"\\s*:\\s*\"" + Pattern.quote(ev) + "\"");
        final List<String> found = new ArrayList<>();
        for (String line : trace)
            if (p.matcher(line).find()) found.add(line);
        return found;
    }

    private static String field(String event, String key) {
        final Matcher m = Pattern
                .compile("\"" + Pattern.quote(key) + "\"\\s*:\\s*(\"[^\"]*\"|[-0-9.eE+]+|true|false)")
                .matcher(event);
        require(m.find(), "no '" + key + "' in " + event);
        return m.group(1);
    }

    private static String phases(List<String> touches) {
        final StringBuilder s = new StringBuilder();
        for (String t : touches)
            s.append(s.length() == 0 ? "" : " ").append(field(t, "phase").replace("\"", ""));
        return s.toString();
    }

    // What a check needs in order to be made at all.
    private static void require(boolean ok, String what) {
        if (!ok) throw new AssertionError("cannot check: " + what);
    }

    private static void check(boolean ok, String what) {
        ++checks;
        if (!ok) throw new AssertionError(what);
        System.out.println("ok: " + what);
    }
}
