package com.quillfern.Gearbay;

/**
 * No ad network: nothing is shown and no full-screen ad ever opens or closes, so the loading
 * screen runs its whole time as on the desktop. Needs no internet permission.
 */
public final class NoAds implements Ads {
    @Override
    public void setStateListener(Runnable changed) {}

    @Override
    public void showBanner() {}

    @Override
    public void hideBanner() {}

    @Override
    public void requestInterstitial() {}

    @Override
    public void showInterstitial() {}

    @Override
    public boolean isInterstitialOpen() {
        return false;
    }

    @Override
    public boolean isInterstitialClosed() {
        return false;
    }
}
