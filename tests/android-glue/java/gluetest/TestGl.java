package gluetest;

/** The harness's natives (libgearbaytestgl): a GL context of its own, and a look at the game. */
final class TestGl {
    private TestGl() {}

    /** An offscreen GL ES 2.0 surface of this size, its context current on this thread. */
    static native boolean create(int width, int height);

    static native void destroy();

    static native byte[] readPixels();

    static native boolean savePng(String path);

    static native void startTrace();

    static native String takeTrace();

    static native String dump();

    static native String sceneName();

    static native long frame();

    /** x, y, w, h in design points, or null. */
    static native float[] nodeBox(String name);

    /** The gate's two numbers, or null when no gate is up. */
    static native int[] gateQuestion();

    static native boolean musicPlaying();

    static native boolean gotoScene(String name);
}
