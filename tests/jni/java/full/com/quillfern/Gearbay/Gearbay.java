package com.quillfern.Gearbay;

import java.util.ArrayList;
import java.util.List;

// The host of the JNI tests: records every call, answers the queries from fields the test
// sets, and throws from the method named in throwFrom.
public final class Gearbay {
    private static final List<String> calls = new ArrayList<>();
    public static boolean interstitialOpen;
    public static boolean interstitialClosed;
    public static String throwFrom = "";

    private static synchronized void record(String method, String arg) {
        calls.add(arg == null ? method : method + " " + escaped(arg));
        if (method.equals(throwFrom)) throw new IllegalStateException("thrown by " + method);
    }

    // Non-ASCII characters as \\uXXXX, so the test sees exactly what Java received.
    private static String escaped(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) b.append(c);
            else b.append(String.format("\\u%04x", (int) c));
        }
        return b.toString();
    }

    // The calls since the last take, one a line.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void showAddBanner() { record("showAddBanner", null); }
    public static void hideAddBanner() { record("hideAddBanner", null); }
    public static void openURL(String url) { record("openURL", url); }
    public static void showExitDialogue() { record("showExitDialogue", null); }
    public static void requestNewInterstitial() { record("requestNewInterstitial", null); }
    public static void showAdmobInterstitial() { record("showAdmobInterstitial", null); }

    public static boolean isInterstialOpen() {
        record("isInterstialOpen", null);
        return interstitialOpen;
    }

    public static boolean isInterstialClosed() {
        record("isInterstialClosed", null);
        return interstitialClosed;
    }
}
