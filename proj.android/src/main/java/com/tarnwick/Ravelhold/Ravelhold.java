package com.tarnwick.Ravelhold;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.os.Bundle;
import android.view.inputmethod.InputMethodManager;

// The game's activity: one full-screen GL view. The native library is told
// where the content (the APK's assets) and the saves (the files directory)
// are, gets the lifecycle and the back key on the GL thread, and calls back
// here for the exit dialog (sayHello) and the soft keyboard.
public class Ravelhold extends Activity {
    private static Ravelhold current;
    private RavelholdGLSurfaceView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        RavelholdRenderer.nativeSetAssetManager(getAssets());
        RavelholdRenderer.nativeSetPaths("", getFilesDir().getAbsolutePath() + "/");
        view = new RavelholdGLSurfaceView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        // Queued on the GL thread before it stops, so the game saves and
        // silences itself now rather than at the next frame after resuming.
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                RavelholdRenderer.nativeOnPause();
            }
        });
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                RavelholdRenderer.nativeOnResume();
            }
        });
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    @Override
    public void onBackPressed() {
        // The game decides: close a panel, go back a screen, or ask to exit.
        RavelholdRenderer.nativeKeyBack();
    }

    // Called by the game on the GL thread: { title, question }. Confirming
    // runs exitCallBack, which ends the game at its next frame.
    public static void sayHello(final String[] args) {
        final Ravelhold activity = current;
        if (activity == null || args == null || args.length < 2) return;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                new AlertDialog.Builder(activity)
                        .setTitle(args[0])
                        .setMessage(args[1])
                        .setPositiveButton("\u786e\u5b9a", (dialog, which) -> activity.exitCallBack())
                        .setNegativeButton("\u53d6\u6d88", null)
                        .show();
            }
        });
    }

    // Called by the game on the GL thread when a text field gains or loses focus.
    public static void showKeyboard(final String[] args) {
        final Ravelhold activity = current;
        if (activity == null || args == null || args.length < 1) return;
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                InputMethodManager input =
                        (InputMethodManager) activity.getSystemService(Context.INPUT_METHOD_SERVICE);
                if (input == null) return;
                if ("show".equals(args[0])) {
                    activity.view.requestFocus();
                    input.showSoftInput(activity.view, InputMethodManager.SHOW_IMPLICIT);
                } else {
                    input.hideSoftInputFromWindow(activity.view.getWindowToken(), 0);
                }
            }
        });
    }

    // The game has ended (its last frame said so).
    void gameEnded() {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                finish();
            }
        });
    }

    public native void exitCallBack();
}
