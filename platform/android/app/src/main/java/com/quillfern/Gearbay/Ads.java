package com.quillfern.Gearbay;

/**
 * The banner and the full-screen ad. Every method is called on the UI thread. Which ad network
 * (if any) is a release choice: the default, {@link NoAds}, shows nothing.
 */
public interface Ads {
    /** The ad calls this on the UI thread whenever its full-screen ad opens or closes. */
    void setStateListener(Runnable changed);

    void showBanner();

    void hideBanner();

    /** Starts a new round: isInterstitialClosed is false until the ad loaded now is closed. */
    void requestInterstitial();

    /** Shows the loaded full-screen ad; nothing when none is loaded yet. */
    void showInterstitial();

    boolean isInterstitialOpen();

    /** True once the full-screen ad of this round has been shown and closed. */
    boolean isInterstitialClosed();
}
