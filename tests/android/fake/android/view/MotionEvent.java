package android.view;

// A touch event the harness makes: the members the host reads, over arrays of pointers.
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;
    public static final int ACTION_HOVER_MOVE = 7;
    public static final int FLAG_CANCELED = 0x20;

    private final int action;
    private final int index;
    private final int flags;
    private final int[] ids;
    private final float[] xs;
    private final float[] ys;

    public MotionEvent(int action, int index, int flags, int[] ids, float[] xs, float[] ys) {
        this.action = action;
        this.index = index;
        this.flags = flags;
        this.ids = ids.clone();
        this.xs = xs.clone();
        this.ys = ys.clone();
    }

    /** As the system does once the listener returns: the same object is filled anew. */
    public void recycle() {
        for (int i = 0; i < ids.length; ++i) {
            ids[i] = -1;
            xs[i] = Float.NaN;
            ys[i] = Float.NaN;
        }
    }

    public int getActionMasked() {
        return action;
    }

    public int getActionIndex() {
        return index;
    }

    public int getFlags() {
        return flags;
    }

    public int getPointerCount() {
        return ids.length;
    }

    public int getPointerId(int pointerIndex) {
        return ids[pointerIndex];
    }

    public float getX(int pointerIndex) {
        return xs[pointerIndex];
    }

    public float getY(int pointerIndex) {
        return ys[pointerIndex];
    }
}
