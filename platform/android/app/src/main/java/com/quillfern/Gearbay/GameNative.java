package com.quillfern.Gearbay;

/**
 * The game's native entry points. No Android types here, so that a desktop VM can load the
 * same glue; whoever uses it first loads the library named "gearbay".
 */
public final class GameNative {
    private GameNative() {}

    /** Where assets come from: the asset manager when non-null, else the plain folder. */
    public static native void init(Object assetManager, String assetFolder);

    // The GL thread's calls, in the renderer's order.
    public static native void onSurfaceCreated();

    public static native void onSurfaceChanged(int width, int height);

    public static native void onDrawFrame();

    /** action 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top-left. */
    public static native void onTouch(int action, int pointerId, float x, float y);

    public static native void onBackPressed();

    public static native void onPause();

    public static native void onResume();

    /** Shows the game's own grown-ups' gate; only the right answer opens the address. */
    public static native void askGrownUp(String url);
}
