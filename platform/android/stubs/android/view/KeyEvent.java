package android.view;

public class KeyEvent {
    public static final int KEYCODE_BACK = 4;

    public final int getRepeatCount() {
        throw new RuntimeException("Stub!");
    }

    public final void startTracking() {
        throw new RuntimeException("Stub!");
    }

    public final boolean isTracking() {
        throw new RuntimeException("Stub!");
    }

    public boolean isCanceled() {
        throw new RuntimeException("Stub!");
    }
}
