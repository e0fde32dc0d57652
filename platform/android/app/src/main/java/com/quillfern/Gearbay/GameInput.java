package com.quillfern.Gearbay;

/** What the host hands the game on its GL thread; a test puts a recorder in its place. */
interface GameInput {
    int DOWN = 0;
    int MOVE = 1;
    int UP = 2;
    int CANCEL = 3;

    void touch(int action, int pointerId, float x, float y);

    void back();

    void pause();

    void resume();

    void askGrownUp(String url);

    GameInput NATIVE = new GameInput() {
        @Override
        public void touch(int action, int pointerId, float x, float y) {
            GameNative.onTouch(action, pointerId, x, y);
        }

        @Override
        public void back() {
            GameNative.onBackPressed();
        }

        @Override
        public void pause() {
            GameNative.onPause();
        }

        @Override
        public void resume() {
            GameNative.onResume();
        }

        @Override
        public void askGrownUp(String url) {
            GameNative.askGrownUp(url);
        }
    };
}
