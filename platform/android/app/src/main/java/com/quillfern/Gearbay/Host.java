package com.quillfern.Gearbay;

import android.view.MotionEvent;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.concurrent.Executor;

/**
 * The host's side of the game: what the game asks for (on its GL thread) and what the activity
 * sends it. Every call hands its work to the UI or the GL thread and returns at once; the GL
 * thread never waits for the UI thread, which itself waits for the GL thread in
 * GLSurfaceView.onPause.
 */
final class Host {
    /** What only the activity can do; called on the UI thread. */
    interface Screen {
        void showExitDialogue();

        void openPage(String url);
    }

    private final Executor ui;
    private final Executor gl;
    private final GameInput game;
    private final Ads ads;
    private final Screen screen;
    // The ad's state as last seen on the UI thread, so that the game's questions never wait.
    private volatile boolean interstitialOpen;
    private volatile boolean interstitialClosed;

    Host(Executor ui, Executor gl, GameInput game, Ads ads, Screen screen) {
        this.ui = ui;
        this.gl = gl;
        this.game = game;
        this.ads = ads;
        this.screen = screen;
    }

    /** Call on the UI thread once the host is made. */
    void listenToAds() {
        ads.setStateListener(this::mirrorAds);
        mirrorAds();
    }

    private void mirrorAds() {
        interstitialOpen = ads.isInterstitialOpen();
        interstitialClosed = ads.isInterstitialClosed();
    }

    // --- the game's calls ----------------------------------------------------------------

    void showBanner() {
        ui.execute(ads::showBanner);
    }

    void hideBanner() {
        ui.execute(ads::hideBanner);
    }

    void showExitDialogue() {
        ui.execute(screen::showExitDialogue);
    }

    void requestInterstitial() {
        // The game asks whether the new round's ad was closed before the UI thread has run the
        // request: the last round's answer must not leak into it.
        interstitialClosed = false;
        ui.execute(() -> {
            ads.requestInterstitial();
            mirrorAds();
        });
    }

    void showInterstitial() {
        ui.execute(() -> {
            ads.showInterstitial();
            mirrorAds();
        });
    }

    boolean isInterstitialOpen() {
        return interstitialOpen;
    }

    boolean isInterstitialClosed() {
        return interstitialClosed;
    }

    /** Links out go past the game's grown-ups' gate first; the gate opens the page itself. */
    void openURL(String url) {
        if (url == null) return;
        gl.execute(() -> game.askGrownUp(url));
    }

    /** After the gate: web addresses only, never another scheme an app could be started by. */
    void openStorePage(String url) {
        if (!isWebAddress(url)) return;
        ui.execute(() -> screen.openPage(url));
    }

    static boolean isWebAddress(String url) {
        if (url == null) return false;
        try {
            URI uri = new URI(url);
            String scheme = uri.getScheme();
            String host = uri.getHost();
            return scheme != null && (scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"))
                    && host != null && !host.isEmpty();
        } catch (URISyntaxException e) {
            return false;
        }
    }

    // --- the activity's input --------------------------------------------------------------

    void back() {
        gl.execute(game::back);
    }

    void pause() {
        gl.execute(game::pause);
    }

    void resume() {
        gl.execute(game::resume);
    }

    /**
     * One game touch call per pointer the event is about: the pointer that went down or up, or
     * every pointer for a move or a cancel. The event is recycled once this returns, so its
     * values are copied first.
     */
    boolean touch(MotionEvent e) {
        final int action;
        boolean everyPointer = false;
        switch (e.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                action = GameInput.DOWN;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                // A finger the system took back (a palm, a gesture) is cancelled, not lifted.
                action = (e.getFlags() & MotionEvent.FLAG_CANCELED) != 0 ? GameInput.CANCEL : GameInput.UP;
                break;
            case MotionEvent.ACTION_MOVE:
                action = GameInput.MOVE;
                everyPointer = true;
                break;
            case MotionEvent.ACTION_CANCEL:
                action = GameInput.CANCEL;
                everyPointer = true;
                break;
            default:
                return false;
        }
        final int first = everyPointer ? 0 : e.getActionIndex();
        final int count = everyPointer ? e.getPointerCount() : 1;
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = e.getPointerId(first + i);
            xs[i] = e.getX(first + i);
            ys[i] = e.getY(first + i);
        }
        gl.execute(() -> {
            for (int i = 0; i < count; ++i) game.touch(action, ids[i], xs[i], ys[i]);
        });
        return true;
    }
}
