package com.quillfern.Gearbay;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * The activity's static methods as the game calls them, recording each call. openURL does
 * what the activity's does: it queues the gate on the GL thread (see {@link #pending}).
 */
public final class Gearbay {
    private Gearbay() {}

    /** Every call, "method" or "method argument", in order. */
    public static final List<String> calls = new ArrayList<>();

    /** Events for the GL thread, as the view's queueEvent keeps them; the harness runs them. */
    public static final ArrayDeque<Runnable> pending = new ArrayDeque<>();

    public static boolean interstitialOpen = false;
    public static boolean interstitialClosed = false;

    public static void showAddBanner() {
        calls.add("showAddBanner");
    }

    public static void hideAddBanner() {
        calls.add("hideAddBanner");
    }

    public static void openURL(String url) {
        calls.add("openURL " + url);
        pending.add(() -> GameNative.askGrownUp(url));
    }

    public static void showExitDialogue() {
        calls.add("showExitDialogue");
    }

    public static void requestNewInterstitial() {
        calls.add("requestNewInterstitial");
    }

    public static boolean isInterstialOpen() {
        calls.add("isInterstialOpen");
        return interstitialOpen;
    }

    public static void showAdmobInterstitial() {
        calls.add("showAdmobInterstitial");
    }

    public static boolean isInterstialClosed() {
        calls.add("isInterstialClosed");
        return interstitialClosed;
    }

    public static void openStorePage(String url) {
        calls.add("openStorePage " + url);
    }

    public static long count(String call) {
        return calls.stream().filter(c -> c.equals(call) || c.startsWith(call + " ")).count();
    }
}
