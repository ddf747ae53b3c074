package com.tarnwick.Ravelhold;

// The renderer's native side, as the activity's GL surface calls it.
public class RavelholdRenderer {
    static {
        System.loadLibrary("ravelhold_jni");
    }

    public static native void nativeSetPaths(String resources, String writable);
    public static native void nativeInit(int width, int height);
    public static native boolean nativeRender();
    public static native void nativeKeyBack();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
