package com.tarnwick.Ravelhold;

// The renderer's native side, as the activity's GL surface and UI thread call it.
public class RavelholdRenderer {
    static {
        System.loadLibrary("ravelhold_jni");
    }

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
