package com.tarnwick.Ravelhold;

import java.util.ArrayList;
import java.util.List;

// Stands in for the activity: remembers every exit dialog and keyboard
// request the game makes.
public class Ravelhold {
    public static final List<String[]> dialogs = new ArrayList<>();
    public static final List<String> keyboard = new ArrayList<>();

    public static void sayHello(String[] args) {
        dialogs.add(args.clone());
    }

    public static void showKeyboard(String[] args) {
        keyboard.add(args.length > 0 ? args[0] : "");
    }

    public native void exitCallBack();
}
