// A display-less GLES 2 context on the calling thread, standing in for the
// phone's GL surface, and the frame read back as RGBA rows from the top.
public class OffscreenSurface {
    static {
        System.loadLibrary("ravel_jni_offscreen");
    }

    public static native boolean open(int width, int height);
    public static native String why();
    public static native byte[] readPixels();
    public static native void close();
}
