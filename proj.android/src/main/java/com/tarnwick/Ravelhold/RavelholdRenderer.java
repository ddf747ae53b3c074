package com.tarnwick.Ravelhold;

import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The GL surface's renderer: every frame is the native library's. The
// native methods that the UI thread calls (touches, text, back, paths) only
// queue a request that the GL thread carries out at its next frame.
public class RavelholdRenderer implements GLSurfaceView.Renderer {
    static {
        System.loadLibrary("ravelhold_jni");
    }

    private final Ravelhold activity;
    private final GLSurfaceView view;
    private boolean ended = false;

    RavelholdRenderer(Ravelhold activity, GLSurfaceView view) {
        this.activity = activity;
        this.view = view;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // A second call means the context was lost and made again.
        nativeInit(view.getWidth(), view.getHeight());
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        nativeSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (ended) return;
        if (!nativeRender()) {
            ended = true;
            activity.gameEnded();
        }
    }

    public static native void nativeSetAssetManager(AssetManager assets);
    public static native void nativeSetPaths(String resources, String writable);
    public static native void nativeInit(int width, int height);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native boolean nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeInsertText(String text);
    public static native void nativeDeleteBackward();
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
