#pragma once
// Tells the player, on screen, that progress could not be saved: a short
// message over whatever scene is showing, and the session goes on.
class SaveFailureNotice {
public:
    static constexpr int kMessageTag = 9140;
    static constexpr const char* kMessageText = "存档失败";
    static constexpr float kShownSeconds = 2.5f;

    // Listens to every save file and to the user defaults.
    static void install();
    // Shows the message on the scene about to run, else the running one;
    // a message already shown there stays as it is.
    static void show();
};
