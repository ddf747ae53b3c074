import com.tarnwick.Ravelhold.Ravelhold;
import com.tarnwick.Ravelhold.RavelholdRenderer;

// Loads the game library in this VM, presses back on the title screen and
// confirms the exit the way the activity's dialog would.
public class JniExitTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok: " : "FAILED: ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) {
        RavelholdRenderer.nativeSetPaths(args[0], args[1]);
        RavelholdRenderer.nativeInit(1280, 720);
        for (int i = 0; i < 30; i++) RavelholdRenderer.nativeRender();
        check(Ravelhold.dialogs.isEmpty(), "no dialog before the back key");

        RavelholdRenderer.nativeKeyBack();
        check(Ravelhold.dialogs.size() == 1, "one dialog after the back key (got " + Ravelhold.dialogs.size() + ")");
        if (Ravelhold.dialogs.size() == 1) {
            String[] shown = Ravelhold.dialogs.get(0);
            check(shown.length == 2, "the dialog got two strings (got " + shown.length + ")");
            check(shown.length > 0 && "Ravelhold".equals(shown[0]), "the title comes first");
            check(shown.length > 1 && "\u9000\u51fa\u6e38\u620f?".equals(shown[1]), "the question comes second");
        }

        // A second surface is the context coming back, not a second launch.
        RavelholdRenderer.nativeOnPause();
        RavelholdRenderer.nativeOnResume();
        RavelholdRenderer.nativeInit(1280, 720);
        check(RavelholdRenderer.nativeRender(), "still running after the context came back");

        new Ravelhold().exitCallBack();
        check(!RavelholdRenderer.nativeRender(), "the exit callback ends the game");
        System.exit(failures == 0 ? 0 : 1);
    }
}
