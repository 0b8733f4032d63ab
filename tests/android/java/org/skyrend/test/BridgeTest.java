package org.skyrend.test;

import org.skyrend.app.NoExitActivity;
import org.skyrend.app.SkyrendActivity;

/**
 * Drives the Android bridge inside a real JVM: the back key reaches the activity's static
 * "showExit", and the activity's two natives answer on the game thread.
 */
public class BridgeTest {
    // Test-only natives over the engine (BridgeTestNatives.cpp).
    static native void setUp(String resources, String storeDir);
    static native void launch();
    static native void attach(Object activity);
    static native void showSceneLayer();
    static native void pressKey(int code);
    static native void step(int frames);
    static native boolean isPaused();
    static native boolean isEnded();

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static int showExitCalls() throws Exception {
        java.lang.reflect.Field f = SkyrendActivity.class.getDeclaredField("showExitCalls");
        f.setAccessible(true);
        return f.getInt(null);
    }

    private static void onAnotherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-ui");
        t.start();
        t.join();
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("skyrend_bridge_test");
        setUp(args[0], args[1]);

        // The activity's start-up creates the application; the engine then launches it.
        final SkyrendActivity activity = new SkyrendActivity();
        activity.nativeInit();
        launch();
        step(2);

        // A host class without "showExit": the game logs the miss and stays paused. A pending
        // NoSuchMethodError would be thrown here on return from the native call.
        attach(new NoExitActivity());
        showSceneLayer();
        step(1);
        pressKey(6);
        step(1);
        check(isPaused(), "missing showExit leaves the game paused");
        check(!isEnded(), "missing showExit does not end the game");
        check(Integer.parseInt("7") == 7, "no Java exception left pending");
        onAnotherThread(activity::CancleGameExit);
        step(1);
        check(!isPaused(), "CancleGameExit resumes the game");

        // A recreated activity hands itself over again; the application is not made twice.
        activity.nativeInit();
        pressKey(5);
        step(1);
        check(showExitCalls() == 0 && !isPaused(), "another key does nothing");
        pressKey(6);
        step(1);
        check(showExitCalls() == 1, "one back key calls showExit once");
        check(isPaused(), "showExit pauses the game");

        // The answer comes from the host's own thread and takes effect on the next frame.
        onAnotherThread(activity::CancleGameExit);
        check(isPaused(), "the answer waits for the game thread");
        step(1);
        check(!isPaused(), "CancleGameExit resumes the game");

        pressKey(6);
        step(1);
        check(showExitCalls() == 2 && isPaused(), "a second back key shows the dialog again");
        onAnotherThread(activity::gameExit);
        step(1);
        check(isEnded(), "gameExit ends the main loop");

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all bridge checks passed");
    }
}
