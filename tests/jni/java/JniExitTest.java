import com.tarnwick.Ravelhold.Ravelhold;
import com.tarnwick.Ravelhold.RavelholdRenderer;

// Loads the game library in this VM with a GLES 2 context standing in for
// the GL surface: draws the title, taps through to the hub from another
// thread (as the UI thread would), presses back, answers the exit dialog
// and reads the drawn frames back.
public class JniExitTest {
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 720;
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    private static void render(int frames) {
        for (int i = 0; i < frames; i++) RavelholdRenderer.nativeRender();
    }

    // Calls from a thread that is not the GL thread, like the activity's UI thread.
    private static void fromUiThread(Runnable calls) throws InterruptedException {
        Thread ui = new Thread(calls, "ui");
        ui.start();
        ui.join();
    }

    private static int distinctColours(byte[] rgba) {
        java.util.HashSet<Integer> seen = new java.util.HashSet<>();
        for (int i = 0; i + 3 < rgba.length && seen.size() < 1000; i += 4 * 7) {
            seen.add(((rgba[i] & 0xff) << 16) | ((rgba[i + 1] & 0xff) << 8) | (rgba[i + 2] & 0xff));
        }
        return seen.size();
    }

    // The share of pixels inside a box (design points, origin bottom left)
    // whose colour differs by more than a little between two frames.
    private static double changed(byte[] a, byte[] b, float x0, float y0, float x1, float y1) {
        int px0 = (int) (x0 * WIDTH / 800), px1 = (int) (x1 * WIDTH / 800);
        int py0 = (int) ((480 - y1) * HEIGHT / 480), py1 = (int) ((480 - y0) * HEIGHT / 480);
        long differing = 0, total = 0;
        for (int y = py0; y < py1; y++) {
            for (int x = px0; x < px1; x++) {
                int i = (y * WIDTH + x) * 4;
                int d = Math.abs((a[i] & 0xff) - (b[i] & 0xff)) + Math.abs((a[i + 1] & 0xff) - (b[i + 1] & 0xff))
                        + Math.abs((a[i + 2] & 0xff) - (b[i + 2] & 0xff));
                if (d > 24) differing++;
                total++;
            }
        }
        return total == 0 ? 0 : (double) differing / total;
    }

    // Pixels of the title's gold lettering inside a box (design points).
    private static int goldPixels(byte[] rgba, float x0, float y0, float x1, float y1) {
        int px0 = (int) (x0 * WIDTH / 800), px1 = (int) (x1 * WIDTH / 800);
        int py0 = (int) ((480 - y1) * HEIGHT / 480), py1 = (int) ((480 - y0) * HEIGHT / 480);
        int gold = 0;
        for (int y = py0; y < py1; y++) {
            for (int x = px0; x < px1; x++) {
                int i = (y * WIDTH + x) * 4;
                int r = rgba[i] & 0xff, g = rgba[i + 1] & 0xff, b = rgba[i + 2] & 0xff;
                if (r > 200 && g > 110 && g < 210 && b < 110) gold++;
            }
        }
        return gold;
    }

    public static void main(String[] args) throws Exception {
        if (!OffscreenSurface.open(WIDTH, HEIGHT)) {
            System.out.println("SKIPPED: no GLES 2 context through EGL here: " + OffscreenSurface.why());
            System.exit(77);
        }
        RavelholdRenderer.nativeSetPaths(args[0], args[1]);
        RavelholdRenderer.nativeInit(WIDTH, HEIGHT);
        RavelholdRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        render(30);
        byte[] title = OffscreenSurface.readPixels();
        check(title != null && distinctColours(title) > 50, "the title frame is drawn (not blank)");
        // The title picture sits around (400, 330); the hub does not show it.
        int gold = title == null ? 0 : goldPixels(title, 130, 258, 670, 402);
        check(gold > 8000, "the title's lettering is visible (" + gold + " gold pixels)");
        check(Ravelhold.dialogs.isEmpty(), "no dialog before the back key");

        final float cx = 640, cy = 360;
        fromUiThread(() -> {
            RavelholdRenderer.nativeTouchesBegin(3, cx, cy);
            RavelholdRenderer.nativeTouchesEnd(3, cx, cy);
        });
        render(200);
        byte[] hub = OffscreenSurface.readPixels();
        double titleGone = changed(title, hub, 130, 258, 670, 402);
        check(titleGone > 0.2, "the tap went through the title to the hub (" + (int) (titleGone * 100) + "% changed)");

        fromUiThread(RavelholdRenderer::nativeKeyBack);
        check(Ravelhold.dialogs.isEmpty(), "the back key from the UI thread waits for the next frame");
        render(1);
        check(Ravelhold.dialogs.size() == 1, "one dialog after the back key (got " + Ravelhold.dialogs.size() + ")");
        if (Ravelhold.dialogs.size() == 1) {
            String[] shown = Ravelhold.dialogs.get(0);
            check(shown.length == 2, "the dialog got two strings (got " + shown.length + ")");
            check(shown.length > 0 && "Ravelhold".equals(shown[0]), "the title comes first");
            check(shown.length > 1 && "\u9000\u51fa\u6e38\u620f?".equals(shown[1]), "the question comes second");
        }

        // The app goes away and comes back with a new context: a second
        // surface is the context coming back, not a second launch, and the
        // frame is drawn again from the pictures in memory.
        RavelholdRenderer.nativeOnPause();
        OffscreenSurface.close();
        check(OffscreenSurface.open(WIDTH, HEIGHT), "a new context");
        RavelholdRenderer.nativeOnResume();
        RavelholdRenderer.nativeInit(WIDTH, HEIGHT);
        RavelholdRenderer.nativeSurfaceChanged(WIDTH, HEIGHT);
        check(RavelholdRenderer.nativeRender(), "still running after the context came back");
        render(5);
        byte[] again = OffscreenSurface.readPixels();
        check(again != null && distinctColours(again) > 50, "the hub is drawn again in the new context");

        fromUiThread(() -> new Ravelhold().exitCallBack());
        check(!RavelholdRenderer.nativeRender(), "the exit callback ends the game at the next frame");
        OffscreenSurface.close();
        System.exit(failures == 0 ? 0 : 1);
    }
}
