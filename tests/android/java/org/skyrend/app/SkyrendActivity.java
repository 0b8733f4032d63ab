package org.skyrend.app;

/** Stands in for the Android activity: the same static method and natives, no Android classes. */
public class SkyrendActivity {
    static int showExitCalls = 0;
    static Runnable onShowExit = null;

    /** The game calls this on the back key; a test decides how the "dialog" answers. */
    static void showExit() {
        showExitCalls++;
        if (onShowExit != null) onShowExit.run();
    }

    public native void nativeInit();
    public native void gameExit();
    public native void CancleGameExit();
}
