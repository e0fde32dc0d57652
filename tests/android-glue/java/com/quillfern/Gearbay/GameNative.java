package com.quillfern.Gearbay;

/**
 * The game's native entry points, in the native library "gearbay". It uses no Android types,
 * so that a desktop VM can load it too; whoever uses it first loads the library.
 */
public final class GameNative {
    private GameNative() {}

    /** Where assets come from: the activity's asset manager when non-null, else a folder. */
    public static native void init(Object assetManager, String assetFolder);

    public static native void onSurfaceCreated();

    public static native void onSurfaceChanged(int width, int height);

    public static native void onDrawFrame();

    /** action 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top-left. */
    public static native void onTouch(int action, int pointerId, float x, float y);

    public static native void onBackPressed();

    public static native void onPause();

    public static native void onResume();

    /** Shows the grown-ups' gate; only its right answer calls Gearbay.openStorePage(url). */
    public static native void askGrownUp(String url);
}
