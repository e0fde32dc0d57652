package com.quillfern.Gearbay;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;
import android.view.Window;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The game's activity: a full-screen GL view the native game draws into, its input sent to
 * the game's GL thread, and the static methods the game calls on that thread.
 */
public final class Gearbay extends Activity {
    // The one live activity's host; the game's calls do nothing while there is none.
    private static volatile Host live;

    private GLSurfaceView glView;
    private Host host;
    private AlertDialog exitDialog;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // SDL is a library of its own, loaded first so that its load hook records the VM its
        // Android audio drivers call back into; the game's library links against it.
        System.loadLibrary("SDL2");
        System.loadLibrary("gearbay");
        GameNative.init(getAssets(), null);

        glView = new GLSurfaceView(this);
        glView.setEGLContextClientVersion(2);
        // Keeps the textures over a pause where the device can; the game rebuilds them when not.
        glView.setPreserveEGLContextOnPause(true);
        glView.setRenderer(new Renderer());
        glView.setRenderMode(GLSurfaceView.RENDERMODE_CONTINUOUSLY);

        Host.Screen screen = new Host.Screen() {
            @Override
            public void showExitDialogue() {
                askToLeave();
            }

            @Override
            public void openPage(String url) {
                openWebPage(url);
            }
        };
        host = new Host(this::runOnUiThread, glView::queueEvent, GameInput.NATIVE, createAds(), screen);
        host.listenToAds();
        glView.setOnTouchListener((view, event) -> host.touch(event));
        setContentView(glView);
        live = host;
        hideSystemBars();
    }

    /** The ad network of a release goes here; the game itself needs none. */
    private Ads createAds() {
        return new NoAds();
    }

    @Override
    protected void onPause() {
        super.onPause();
        // Queued before the view stops its GL thread, so the game hears of it before the frames stop.
        host.pause();
        glView.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        glView.onResume();
        host.resume();
        hideSystemBars();
    }

    @Override
    protected void onDestroy() {
        if (live == host) live = null;
        if (exitDialog != null) exitDialog.dismiss();
        super.onDestroy();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // A dialogue or the notification shade brings the bars back.
        if (hasFocus) hideSystemBars();
    }

    // The back key as a key, which every API level delivers (the back gesture sends it too);
    // the game decides what it does, so the activity is never simply closed by it.
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0) event.startTracking();
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyUp(keyCode, event);
        if (event.isTracking() && !event.isCanceled()) host.back();
        return true;
    }

    private void hideSystemBars() {
        Window window = getWindow();
        if (Build.VERSION.SDK_INT >= Build.VERSION_CODES.R) {
            window.setDecorFitsSystemWindows(false);
            WindowInsetsController bars = window.getInsetsController();
            if (bars != null) {
                bars.hide(WindowInsets.Type.systemBars());
                bars.setSystemBarsBehavior(WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            hideSystemBarsBeforeR(window.getDecorView());
        }
    }

    @SuppressWarnings("deprecation")
    private static void hideSystemBarsBeforeR(View decor) {
        decor.setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_FULLSCREEN);
    }

    private void askToLeave() {
        if (exitDialog != null || isFinishing()) return;
        exitDialog = new AlertDialog.Builder(this)
                .setMessage("Leave the game?")
                .setPositiveButton("Yes", (dialog, which) -> finish())
                .setNegativeButton("No", (dialog, which) -> dialog.dismiss())
                .setOnDismissListener(dialog -> exitDialog = null)
                .create();
        exitDialog.show();
    }

    private void openWebPage(String url) {
        Uri address = Uri.parse(url);
        Intent view = new Intent(Intent.ACTION_VIEW, address).addCategory(Intent.CATEGORY_BROWSABLE);
        if (view.resolveActivity(getPackageManager()) != null) {
            try {
                startActivity(view);
                return;
            } catch (ActivityNotFoundException e) {
                // Gone since it was resolved: a browser then.
            }
        }
        Intent browser = new Intent(Intent.ACTION_VIEW, address).addCategory(Intent.CATEGORY_BROWSABLE);
        browser.setSelector(Intent.makeMainSelectorActivity(Intent.ACTION_MAIN, Intent.CATEGORY_APP_BROWSER));
        try {
            startActivity(Intent.createChooser(browser, null));
        } catch (ActivityNotFoundException e) {
            // Nothing on the device shows web pages; the game plays on.
        }
    }

    private static final class Renderer implements GLSurfaceView.Renderer {
        @Override
        public void onSurfaceCreated(GL10 unused, EGLConfig config) {
            GameNative.onSurfaceCreated();
        }

        @Override
        public void onSurfaceChanged(GL10 unused, int width, int height) {
            GameNative.onSurfaceChanged(width, height);
        }

        @Override
        public void onDrawFrame(GL10 unused) {
            GameNative.onDrawFrame();
        }
    }

    // --- called by the game on its GL thread; each returns at once ----------------------------

    public static void showAddBanner() {
        Host h = live;
        if (h != null) h.showBanner();
    }

    public static void hideAddBanner() {
        Host h = live;
        if (h != null) h.hideBanner();
    }

    public static void openURL(String url) {
        Host h = live;
        if (h != null) h.openURL(url);
    }

    public static void showExitDialogue() {
        Host h = live;
        if (h != null) h.showExitDialogue();
    }

    public static void requestNewInterstitial() {
        Host h = live;
        if (h != null) h.requestInterstitial();
    }

    public static boolean isInterstialOpen() {
        Host h = live;
        return h != null && h.isInterstitialOpen();
    }

    public static void showAdmobInterstitial() {
        Host h = live;
        if (h != null) h.showInterstitial();
    }

    public static boolean isInterstialClosed() {
        Host h = live;
        return h != null && h.isInterstitialClosed();
    }

    /** Called by the grown-ups' gate after the right answer. */
    public static void openStorePage(String url) {
        Host h = live;
        if (h != null) h.openStorePage(url);
    }

    /** For a test: the host the static methods use, in place of a live activity's. */
    static void setLiveHost(Host h) {
        live = h;
    }
}
