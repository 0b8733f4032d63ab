package org.skyrend.app;

import android.app.Activity;
import android.app.AlertDialog;
import android.os.Bundle;

/** The host of the game library: starts it and shows the exit dialog it asks for. */
public class SkyrendActivity extends Activity {
    private static SkyrendActivity sCurrent;

    static {
        System.loadLibrary("skyrend_android");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        sCurrent = this;
        nativeInit();
    }

    @Override
    protected void onDestroy() {
        if (sCurrent == this) sCurrent = null;
        super.onDestroy();
    }

    /** Called by the game on the back key, from the game thread; the game is paused meanwhile. */
    static void showExit() {
        final SkyrendActivity activity = sCurrent;
        if (activity == null) return;
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setMessage("Leave the game?")
                .setCancelable(false)
                .setPositiveButton("Exit", (dialog, which) -> {
                    activity.gameExit();
                    activity.finish();
                })
                .setNegativeButton("Cancel", (dialog, which) -> activity.CancleGameExit())
                .show());
    }

    /** Hands this activity to the game library and creates the application on first use. */
    native void nativeInit();

    /** The player confirmed leaving: the game ends its main loop. */
    native void gameExit();

    /** The player cancelled: the game resumes where it stood. */
    native void CancleGameExit();
}
