package com.quillfern.Gearbay;

import android.view.MotionEvent;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Executor;

/**
 * The activity's host side on a desktop VM, without the native library: what each of the
 * game's calls and each touch queues on which thread, and the names native code looks up.
 * Exits with 1 and one line per failed check.
 */
final class HostHarness {
    private static final List<String> failures = new ArrayList<>();

    private static void expect(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void expectEqual(Object expected, Object actual, String what) {
        if (!expected.equals(actual)) {
            failures.add(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    /** A thread's queue that runs only when told, so a test sees what was handed to it. */
    private static final class Queue implements Executor {
        private final List<Runnable> tasks = new ArrayList<>();

        @Override
        public void execute(Runnable task) {
            tasks.add(task);
        }

        int size() {
            return tasks.size();
        }

        void runAll() {
            while (!tasks.isEmpty()) tasks.remove(0).run();
        }
    }

    /** Everything that reached the game, the ads or the screen, one string a call. */
    private static final class Log {
        final List<String> lines = new ArrayList<>();

        String take() {
            String all = String.join("\n", lines);
            lines.clear();
            return all;
        }
    }

    private static final class FakeAds implements Ads {
        final Log log;
        boolean open;
        boolean closed;
        Runnable listener;

        FakeAds(Log log) {
            this.log = log;
        }

        @Override
        public void setStateListener(Runnable changed) {
            listener = changed;
        }

        @Override
        public void showBanner() {
            log.lines.add("ads showBanner");
        }

        @Override
        public void hideBanner() {
            log.lines.add("ads hideBanner");
        }

        @Override
        public void requestInterstitial() {
            log.lines.add("ads requestInterstitial");
        }

        @Override
        public void showInterstitial() {
            log.lines.add("ads showInterstitial");
        }

        @Override
        public boolean isInterstitialOpen() {
            return open;
        }

        @Override
        public boolean isInterstitialClosed() {
            return closed;
        }
    }

    private static final class Rig {
        final Queue ui = new Queue();
        final Queue gl = new Queue();
        final Log log = new Log();
        final FakeAds ads = new FakeAds(log);
        final Host host;

        Rig() {
            GameInput game = new GameInput() {
                @Override
                public void touch(int action, int pointerId, float x, float y) {
                    log.lines.add("touch " + action + " " + pointerId + " " + x + " " + y);
                }

                @Override
                public void back() {
                    log.lines.add("back");
                }

                @Override
                public void pause() {
                    log.lines.add("pause");
                }

                @Override
                public void resume() {
                    log.lines.add("resume");
                }

                @Override
                public void askGrownUp(String url) {
                    log.lines.add("askGrownUp " + url);
                }
            };
            Host.Screen screen = new Host.Screen() {
                @Override
                public void showExitDialogue() {
                    log.lines.add("screen exitDialogue");
                }

                @Override
                public void openPage(String url) {
                    log.lines.add("screen openPage " + url);
                }
            };
            host = new Host(ui, gl, game, ads, screen);
            host.listenToAds();
            Gearbay.setLiveHost(host);
        }
    }

    private static MotionEvent event(int action, int index, int flags, int[] ids) {
        float[] xs = new float[ids.length];
        float[] ys = new float[ids.length];
        for (int i = 0; i < ids.length; ++i) {
            xs[i] = 100 + ids[i] + 0.5f;
            ys[i] = 200 + ids[i];
        }
        return new MotionEvent(action, index, flags, ids, xs, ys);
    }

    // A two-finger session with a finger the system takes back; each event's game calls in
    // order, at the pointer's own coordinates (100 + id + 0.5, 200 + id).
    private static void touchesGoToTheGlThreadPerPointer() {
        Object[][] steps = {
            {"down", event(MotionEvent.ACTION_DOWN, 0, 0, new int[] {7}), "touch 0 7 107.5 207.0"},
            {"second finger down", event(MotionEvent.ACTION_POINTER_DOWN, 1, 0, new int[] {7, 3}),
             "touch 0 3 103.5 203.0"},
            {"move", event(MotionEvent.ACTION_MOVE, 0, 0, new int[] {7, 3}),
             "touch 1 7 107.5 207.0\ntouch 1 3 103.5 203.0"},
            {"first finger up", event(MotionEvent.ACTION_POINTER_UP, 0, 0, new int[] {7, 3}),
             "touch 2 7 107.5 207.0"},
            {"third finger down", event(MotionEvent.ACTION_POINTER_DOWN, 1, 0, new int[] {3, 9}),
             "touch 0 9 109.5 209.0"},
            {"palm taken back",
             event(MotionEvent.ACTION_POINTER_UP, 1, MotionEvent.FLAG_CANCELED, new int[] {3, 9}),
             "touch 3 9 109.5 209.0"},
            {"last finger up", event(MotionEvent.ACTION_UP, 0, 0, new int[] {3}), "touch 2 3 103.5 203.0"},
            {"cancel", event(MotionEvent.ACTION_CANCEL, 0, 0, new int[] {4, 5}),
             "touch 3 4 104.5 204.0\ntouch 3 5 105.5 205.0"},
        };
        Rig rig = new Rig();
        for (Object[] step : steps) {
            String name = (String) step[0];
            MotionEvent e = (MotionEvent) step[1];
            expect(rig.host.touch(e), name + ": taken");
            expectEqual("", rig.log.take(), name + ": nothing reaches the game before the GL thread runs");
            e.recycle();
            rig.gl.runAll();
            expectEqual(step[2], rig.log.take(), name);
            expectEqual(0, rig.ui.size(), name + ": nothing for the UI thread");
        }
        MotionEvent hover = event(MotionEvent.ACTION_HOVER_MOVE, 0, 0, new int[] {1});
        expect(!rig.host.touch(hover), "hover: not taken");
        expectEqual(0, rig.gl.size(), "hover: nothing queued");
    }

    // Links go to the game's grown-ups' gate on the GL thread; nothing is opened before it.
    private static void openURLOnlyAsksTheGrownUps() {
        Rig rig = new Rig();
        Gearbay.openURL("https://store.example/apps?id=1");
        expectEqual(1, rig.gl.size(), "openURL: one call for the GL thread");
        expectEqual(0, rig.ui.size(), "openURL: nothing for the UI thread");
        rig.gl.runAll();
        rig.ui.runAll();
        expectEqual("askGrownUp https://store.example/apps?id=1", rig.log.take(), "openURL");
    }

    // After the gate: web addresses reach the screen on the UI thread; anything else nothing.
    private static void storePagesAreWebAddressesOnly() {
        Object[][] cases = {
            {"https://store.example/store/apps/details?id=com.quillfern.Gearbay", true},
            {"http://example.org/", true},
            {"HTTPS://EXAMPLE.ORG/games", true},
            {"market://details?id=com.quillfern.Gearbay", false},
            {"intent://scan/#Intent;scheme=zxing;end", false},
            {"javascript:alert(1)", false},
            {"file:///sdcard/secret", false},
            {"content://contacts/people/1", false},
            {"https:///no-host", false},
            {" https://leading.space/", false},
            {"https://bad host/", false},
            {"", false},
            {null, false},
        };
        for (Object[] c : cases) {
            Rig rig = new Rig();
            String url = (String) c[0];
            boolean opens = (Boolean) c[1];
            Gearbay.openStorePage(url);
            expectEqual(opens ? 1 : 0, rig.ui.size(), "openStorePage " + url + ": tasks for the UI thread");
            rig.ui.runAll();
            expectEqual(opens ? "screen openPage " + url : "", rig.log.take(), "openStorePage " + url);
            expectEqual(0, rig.gl.size(), "openStorePage " + url + ": nothing for the GL thread");
        }
    }

    // The banner, the exit dialogue and the full-screen ad are UI work: queued, never run on
    // the calling thread.
    private static void uiWorkIsHandedToTheUiThread() {
        Rig rig = new Rig();
        Gearbay.showAddBanner();
        Gearbay.hideAddBanner();
        Gearbay.showExitDialogue();
        Gearbay.requestNewInterstitial();
        Gearbay.showAdmobInterstitial();
        expectEqual("", rig.log.take(), "nothing runs on the calling thread");
        expectEqual(5, rig.ui.size(), "one UI task a call");
        rig.ui.runAll();
        expectEqual(String.join("\n", "ads showBanner", "ads hideBanner", "screen exitDialogue",
                        "ads requestInterstitial", "ads showInterstitial"),
                rig.log.take(), "UI work in order");
        expectEqual(0, rig.gl.size(), "nothing for the GL thread");
    }

    // The questions answer from the state last seen on the UI thread, with the UI thread's
    // queue never run: they cannot wait on it.
    private static void interstitialQuestionsAnswerAtOnce() {
        Rig rig = new Rig();
        expect(!Gearbay.isInterstialOpen() && !Gearbay.isInterstialClosed(), "no ad yet: both no");
        rig.ads.open = true;
        expect(!Gearbay.isInterstialOpen(), "the ad's state is read on the UI thread only");
        rig.ads.listener.run();
        expect(Gearbay.isInterstialOpen(), "open once the ad says so");
        rig.ads.open = false;
        rig.ads.closed = true;
        rig.ads.listener.run();
        expect(!Gearbay.isInterstialOpen() && Gearbay.isInterstialClosed(), "closed once the ad says so");
        Gearbay.requestNewInterstitial();
        expect(!Gearbay.isInterstialClosed(), "a new round is not closed before its request runs");
        rig.ads.closed = false;
        rig.ui.runAll();
        expect(!Gearbay.isInterstialClosed(), "nor after it");
    }

    private static void lifecycleAndBackGoToTheGlThread() {
        Rig rig = new Rig();
        rig.host.pause();
        rig.host.resume();
        rig.host.back();
        expectEqual("", rig.log.take(), "queued, not called");
        rig.gl.runAll();
        expectEqual("pause\nresume\nback", rig.log.take(), "in order");
        expectEqual(0, rig.ui.size(), "nothing for the UI thread");
    }

    // Before onCreate and after onDestroy the game's calls do nothing and the answers are no.
    private static void withoutAnActivityNothingHappens() {
        Rig rig = new Rig();
        Gearbay.setLiveHost(null);
        Gearbay.showAddBanner();
        Gearbay.hideAddBanner();
        Gearbay.openURL("https://example.org/");
        Gearbay.showExitDialogue();
        Gearbay.requestNewInterstitial();
        Gearbay.showAdmobInterstitial();
        Gearbay.openStorePage("https://example.org/");
        rig.ads.open = rig.ads.closed = true;
        rig.ads.listener.run();
        expect(!Gearbay.isInterstialOpen() && !Gearbay.isInterstialClosed(), "no activity: both answers no");
        expectEqual(0, rig.ui.size() + rig.gl.size(), "no activity: nothing queued");
    }

    // Native code finds these by name and signature; a change here breaks the game at run time only.
    private static void namesNativeCodeLooksUp() throws ReflectiveOperationException {
        Object[][] host = {
            {"showAddBanner", void.class},
            {"hideAddBanner", void.class},
            {"openURL", void.class, String.class},
            {"showExitDialogue", void.class},
            {"requestNewInterstitial", void.class},
            {"isInterstialOpen", boolean.class},
            {"showAdmobInterstitial", void.class},
            {"isInterstialClosed", boolean.class},
            {"openStorePage", void.class, String.class},
        };
        Object[][] natives = {
            {"init", void.class, Object.class, String.class},
            {"onSurfaceCreated", void.class},
            {"onSurfaceChanged", void.class, int.class, int.class},
            {"onDrawFrame", void.class},
            {"onTouch", void.class, int.class, int.class, float.class, float.class},
            {"onBackPressed", void.class},
            {"onPause", void.class},
            {"onResume", void.class},
            {"askGrownUp", void.class, String.class},
        };
        Class<?> hostClass = Class.forName("com.quillfern.Gearbay.Gearbay");
        for (Object[] m : host) expectStatic(hostClass, m, false);
        Class<?> nativeClass = Class.forName("com.quillfern.Gearbay.GameNative");
        expect(Modifier.isFinal(nativeClass.getModifiers()), "GameNative is final");
        for (Object[] m : natives) expectStatic(nativeClass, m, true);
        for (Method m : nativeClass.getDeclaredMethods()) {
            String what = "GameNative." + m.getName();
            expect(Modifier.isNative(m.getModifiers()) || m.isSynthetic(), what + " is native");
            for (Class<?> p : m.getParameterTypes()) {
                expect(p.isPrimitive() || p.getName().startsWith("java."), what + " takes " + p);
            }
        }
    }

    private static void expectStatic(Class<?> cls, Object[] m, boolean isNative) {
        String name = (String) m[0];
        Class<?>[] params = new Class<?>[m.length - 2];
        for (int i = 2; i < m.length; ++i) params[i - 2] = (Class<?>) m[i];
        Method method;
        try {
            method = cls.getDeclaredMethod(name, params);
        } catch (NoSuchMethodException e) {
            failures.add(cls.getSimpleName() + "." + name + Arrays.toString(params) + " is missing");
            return;
        }
        int mods = method.getModifiers();
        String what = cls.getSimpleName() + "." + name;
        expect(Modifier.isStatic(mods) && Modifier.isPublic(mods), what + " is public static");
        expect(Modifier.isNative(mods) == isNative, what + (isNative ? " is native" : " is not native"));
        expectEqual(m[1], method.getReturnType(), what + " returns");
    }

    public static void main(String[] args) throws ReflectiveOperationException {
        touchesGoToTheGlThreadPerPointer();
        openURLOnlyAsksTheGrownUps();
        storePagesAreWebAddressesOnly();
        uiWorkIsHandedToTheUiThread();
        interstitialQuestionsAnswerAtOnce();
        lifecycleAndBackGoToTheGlThread();
        withoutAnActivityNothingHappens();
        namesNativeCodeLooksUp();
        for (String f : failures) System.out.println("FAIL " + f);
        if (!failures.isEmpty()) System.exit(1);
        System.out.println("host harness: every check passed");
    }
}
