package com.quillfern.Gearbay;

// A host class whose methods are all missing or of another signature: nothing resolves.
public final class Gearbay {
    public static int calls;

    public static void openURL(int url) { ++calls; }
    public static void showAddBanner(String where) { ++calls; }
    public static boolean showExitDialogue() { ++calls; return true; }
    public static void isInterstialOpen() { ++calls; }
    public static int isInterstialClosed() { ++calls; return 1; }
    // Not static.
    public void hideAddBanner() { ++calls; }
}
