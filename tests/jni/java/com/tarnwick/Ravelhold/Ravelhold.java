package com.tarnwick.Ravelhold;

import java.util.ArrayList;
import java.util.List;

// Stands in for the activity: remembers every exit dialog the game asks for.
public class Ravelhold {
    public static final List<String[]> dialogs = new ArrayList<>();

    public static void sayHello(String[] args) {
        dialogs.add(args.clone());
    }

    public native void exitCallBack();
}
