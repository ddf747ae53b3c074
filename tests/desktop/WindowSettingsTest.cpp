/*
 * Checks that the window's size and fullscreen flag survive a save and a fresh load through
 * UserDefaults, that stored sizes are brought into range on loading, and which key presses switch
 * fullscreen. The fixture points the shared UserDefaults at a file in a temporary directory and
 * puts the old path back afterwards. The key test needs no fixture, as it calls a plain function.
 */
#include "desktop/WindowSettings.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/formats/UserDefaults.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a modifiable string of its own.
        std::string pattern = (fs::temp_directory_path() / "ravel-window-XXXXXX").string();
        _dir = ::mkdtemp(pattern.data());
        _previous = engine::UserDefaults::shared().getFilePath();
        engine::UserDefaults::shared().setFilePath(_dir + "/UserDefault.plist");
    }
    void TearDown() override
    {
        // The path is restored before the directory is deleted, so the shared defaults no longer
        // point into it.
        engine::UserDefaults::shared().setFilePath(_previous);
        engine::AutoreleasePool::current().drain();
        fs::remove_all(_dir);
    }
    // A fresh read of the file, as the next start of the game would do.
    void reopen() { engine::UserDefaults::shared().setFilePath(_dir + "/UserDefault.plist"); }

    std::string _dir;
    std::string _previous;
};

} // namespace

TEST_F(WindowSettingsTest, TheWindowComesBackAsItWasLeft)
{
    engine::UserDefaults& defaults = engine::UserDefaults::shared();
    // The file does not exist yet, so these are the built-in defaults.
    const WindowSettings first = WindowSettings::load(defaults);
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 480);
    EXPECT_FALSE(first.fullscreen);

    WindowSettings changed;
    changed.width = 1280;
    changed.height = 720;
    changed.fullscreen = true;
    ASSERT_TRUE(changed.save(defaults));
    // Without this the values could come from memory, and the test would not show that they
    // reached the file.
    reopen();
    const WindowSettings again = WindowSettings::load(defaults);
    EXPECT_EQ(again.width, 1280);
    EXPECT_EQ(again.height, 720);
    EXPECT_TRUE(again.fullscreen);

    // Sizes nobody could use are brought into range.
    defaults.setIntegerForKey("desktop_window_width", 10);
    defaults.setIntegerForKey("desktop_window_height", 1000000);
    const WindowSettings odd = WindowSettings::load(defaults);
    EXPECT_EQ(odd.width, WindowSettings::kMinWidth);
    EXPECT_EQ(odd.height, WindowSettings::kMaxSide);
}

// The last argument is the auto-repeat flag: a held F11 must not keep switching back and forth.
// Enter needs an Alt key, left or right; Ctrl does not do, and Alt does not turn other keys into a
// toggle.
TEST(FullscreenToggle, F11OrAltEnterPressedNotHeld)
{
    EXPECT_TRUE(isFullscreenToggle(SDLK_F11, KMOD_NONE, false));
    EXPECT_TRUE(isFullscreenToggle(SDLK_RETURN, KMOD_LALT, false));
    EXPECT_TRUE(isFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT, false));
    EXPECT_FALSE(isFullscreenToggle(SDLK_RETURN, KMOD_NONE, false));
    EXPECT_FALSE(isFullscreenToggle(SDLK_RETURN, KMOD_LCTRL, false));
    EXPECT_FALSE(isFullscreenToggle(SDLK_F11, KMOD_NONE, true));
    EXPECT_FALSE(isFullscreenToggle(SDLK_F10, KMOD_LALT, false));
}
