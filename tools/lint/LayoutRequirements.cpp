// The layouts the screens load, and what they look up in them. Keep this in
// step with the screens: a widget or animation a screen starts to use goes
// here, so content that lacks it fails the lint instead of a menu at run time.
#include "LayoutRequirements.h"

namespace {

// Kinds, as the layout files spell them.
const std::vector<std::string> btn = {"button"};
const std::vector<std::string> img = {"image"};
const std::vector<std::string> lbl = {"label"};
const std::vector<std::string> sv = {"scrollView"};
const std::vector<std::string> pv = {"pageView"};
const std::vector<std::string> tf = {"textField"};
const std::vector<std::string> caption = {"label", "image"};
// Touch targets and containers: the screen only enables touches or adds children.
const std::vector<std::string> any = {};

// "parent/a", "parent/b", … all of one kind.
void each(std::vector<LayoutWidget>& out, const std::string& parent, const std::vector<std::string>& names,
          const std::vector<std::string>& kinds)
{
    // With parent "up" and name "aboutbutton" the entry becomes "up/aboutbutton". An empty parent
    // must give the bare name, because a leading "/" would put an empty first name in the path.
    // The entries leave directChild at false, so a widget that needs it has to be pushed by hand,
    // as the stage cells are.
    for (const std::string& name : names) {
        out.push_back({parent.empty() ? name : parent + "/" + name, kinds});
    }
}

// Builds the table in one pass, one LayoutRequirement per layout file. Short rows are pushed as a
// single literal; rows with repeated parents or numbered names fill a local r first and push it
// when it is complete, since push_back stores a copy and later changes to r would not reach the
// table. The fields go by position: file, screen, widgets, animations, so an empty {} has to stay
// in place when a screen has no widgets but plays animations.
std::vector<LayoutRequirement> buildTable()
{
    std::vector<LayoutRequirement> table;

    {
        // The 2.0f is maxSeconds: the screen moves on two seconds after it starts "modeselection",
        // so a longer animation would be cut off. The widgets list starts empty here and the calls
        // below fill it.
        LayoutRequirement r{"welcomescreen_3.json", "title screen", {}, {{"modeselection", 2.0f}}};
        each(r.widgets, "up", {"aboutbutton", "sharebutton", "achievementbutton", "setbutton"}, btn);
        each(r.widgets, "down", {"plotmode", "challengemode", "networkmode"}, btn);
        r.widgets.push_back({"background", any});
        table.push_back(r);
    }
    {
        // The same seven buttons as on the title screen, but without "background" and without an
        // animation. The two files are separate rows, so a button added to both screens has to be
        // entered twice.
        LayoutRequirement r{"welcomescreen_2.json", "mode selection screen", {}, {}};
        each(r.widgets, "down", {"plotmode", "challengemode", "networkmode"}, btn);
        each(r.widgets, "up", {"setbutton", "achievementbutton", "aboutbutton", "sharebutton"}, btn);
        table.push_back(r);
    }
    table.push_back({"action/InterludeUI.json", "prologue screen", {{"plotArea", lbl}, {"tiaoguo", btn}}, {}});
    {
        // "back" and "model_back" carry no time and keep maxSeconds at 0, so their length is not
        // limited. "next_up" has to fit into 0.52 seconds and "close" into 0.62.
        LayoutRequirement r{"peoplechoose_1.json",
                            "character selection screen",
                            {{"background_1", img},
                             {"HomeButton", btn},
                             {"SetButton", btn},
                             {"background/DisplayArea/nextbutton", btn},
                             {"background/DisplayArea/ImageView_151", img}},
                            {{"back"}, {"model_back"}, {"next_up", 0.52f}, {"close", 0.62f}}};
        each(r.widgets, "background/DisplayArea/ImageView_150", {"des", "Label", "Label_157", "Label_158"}, lbl);
        // Names are compared as text, so a spelling such as "progerss2_front" must stay exactly as
        // the layout file and the screen have it. Changing it here alone would make the lint look
        // for a widget the screen never asks for.
        each(r.widgets, "background/DisplayArea/ImageView_147",
             {"progress1_front", "progerss2_front", "ImageView_12", "ImageView_11", "ImageView_10", "ImageView_9",
              "ImageView_8"},
             img);
        table.push_back(r);
    }
    {
        // "back" gets 0.31 seconds here, while the other panels that play a "back" of their own
        // allow about half a second. The limit belongs to the screen's own wait, so take it from
        // there and not from a neighbouring row.
        LayoutRequirement r{"peoplechoose_2.json", "settings panel", {}, {{"window"}, {"back", 0.31f}}};
        each(r.widgets, "background_4",
             {"shutdown", "music_on", "music_off", "sound_on", "sound_off", "vibration_on", "vibration_off"}, btn);
        each(r.widgets, "background_4", {"ImageView_248", "ImageView_245"}, img);
        table.push_back(r);
    }
    {
        LayoutRequirement r{"mall_1.json",
                            "weapon selection screen",
                            {},
                            {{"weapons_appear"},
                             {"leftmove", 1.0f},
                             {"rightmove", 0.5f},
                             {"stagechoice"},
                             {"stagechoice_back"},
                             {"back", 0.5f}}};
        struct Tab {
            const char* name;
            const char* picture;
            const char* label;
        };
        // The picture and label names follow no pattern, so they are spelled out per tab. Each tab
        // yields three entries; for "handgun" they are "handgun" as a button,
        // "handgun/ImageView_2346" as an image and "handgun/Label_2343" as a label.
        for (const Tab& tab : {Tab{"gun", "ImageView_2345", "Label_2341"}, Tab{"handgun", "ImageView_2346", "Label_2343"},
                               Tab{"Handgrenade", "ImageView_2344", "Label_2339"}}) {
            r.widgets.push_back({tab.name, btn});
            r.widgets.push_back({std::string(tab.name) + "/" + tab.picture, img});
            r.widgets.push_back({std::string(tab.name) + "/" + tab.label, lbl});
        }
        // The empty parent makes these top-level names. "skill" is required as a button here and
        // then serves as the parent of the picture and labels below.
        each(r.widgets, "", {"HomeButton", "setButton", "xiayibubutton", "skill"}, btn);
        r.widgets.push_back({"skill/ImageView_1", img});
        each(r.widgets, "skill", {"Label_2348", "Label_5093"}, lbl);
        r.widgets.push_back({"background/background_1", img});
        r.widgets.push_back({"background/jinbi/shuliang", lbl});
        r.widgets.push_back({"background_4/ImageView/ScrollView", sv});
        // Five map buttons, numbered 0 to 4. For map 2 the button is
        // "background/background_2/DisplayArea/map_02", with the images "map_02_on" and
        // "map_02_off" under it. The zero is part of the literal, so the names keep two digits
        // only while the number stays below 10.
        for (int map = 0; map <= 4; ++map) {
            const std::string button = "background/background_2/DisplayArea/map_0" + std::to_string(map);
            r.widgets.push_back({button, btn});
            r.widgets.push_back({button + "/map_0" + std::to_string(map) + "_on", img});
            r.widgets.push_back({button + "/map_0" + std::to_string(map) + "_off", img});
        }
        table.push_back(r);
    }
    {
        // "ImageView" is listed by itself because the cell needs it to be an image; the paths
        // below only use it as a parent and say nothing about its kind.
        LayoutRequirement r{"weapon.json", "weapon list cell", {{"ImageView", img}}, {}};
        each(r.widgets, "ImageView", {"picture", "goldenframe", "lock", "mark"}, img);
        each(r.widgets, "ImageView", {"name", "cost"}, lbl);
        table.push_back(r);
    }
    table.push_back({"mall_2.json",
                     "skill upgrade panel",
                     {{"background/Panel_1/Label", lbl},
                      {"background/Panel_1/ImageView_1", img},
                      {"background/Panel_2/Label", lbl},
                      {"background/Panel_2/ImageView_1", img},
                      {"background/Label", lbl},
                      {"background/upgrade", btn},
                      {"background/shutdown", btn}},
                     {{"window"}, {"back", 0.51f}}});
    {
        // "background" accepts any kind, while its "setbutton" must be a button. The stage cells
        // are added in the loop below.
        LayoutRequirement r{"stagechoice.json",
                            "stage choice popup",
                            {{"background", any}, {"background/setbutton", btn}},
                            {{"stage"}, {"back", 0.51f}}};
        // Stages 1 to 4 give "background/stage1" to "background/stage4". The third value sets
        // directChild: the screen finds a cell again by tag among the own children of
        // "background", so a cell nested one level deeper would be found by name and still fail
        // the screen. The "lock" and "through" images are looked up by name only and leave it
        // false.
        for (int stage = 1; stage <= 4; ++stage) {
            const std::string cell = "background/stage" + std::to_string(stage);
            r.widgets.push_back({cell, any, true});
            r.widgets.push_back({cell + "/lock", img});
            r.widgets.push_back({cell + "/through", img});
        }
        table.push_back(r);
    }
    {
        LayoutRequirement r{"mall.json",
                            "shop screen",
                            {{"HomeButton", btn},
                             {"background/shizhuang", any},
                             {"background/DisplayArea/ScrollView", sv},
                             {"background/jinbi/shuliang", lbl}},
                            {{"displayArea", 0.5f}}};
        // The tabs are plain character pointers, so "background/" is made a std::string first; two
        // pointers cannot be joined with +. For "buji" the entries are "background/buji" as a
        // button and its "ImageView_1" and "ImageView_2" as images.
        for (const char* tab : {"qingwuqi", "zhongwuqi", "buji"}) {
            r.widgets.push_back({std::string("background/") + tab, btn});
            each(r.widgets, std::string("background/") + tab, {"ImageView_1", "ImageView_2"}, img);
        }
        table.push_back(r);
    }
    {
        LayoutRequirement r{"mall_3.json",
                            "buy panel",
                            {{"background/shutdown", btn},
                             {"background/buy", btn},
                             {"background/ImageView/picture", img},
                             {"background/ImageView/name", lbl},
                             {"background/ImageView/cost", lbl},
                             {"background/jinbi/shuliang", lbl}},
                            {{"window"}, {"back", 0.51f}}};
        // The six "_number" widgets must be labels.
        each(r.widgets, "background",
             {"attack_number", "speed_number", "recoil_number", "ammunition_number", "effect_number", "anger_number"},
             lbl);
        // The six captions beside the numbers may be either a label or an image, which is why they
        // use the two-kind list. Narrowing it to one kind would refuse layouts the screen accepts.
        each(r.widgets, "background", {"attack", "speed", "recoil", "ammunition", "effect", "anger"}, caption);
        table.push_back(r);
    }
    table.push_back(
        {"pause_1.json", "quit and coin-shortage dialog", {{"Button_ok", btn}, {"Button_cancel", btn}, {"tips", lbl}}, {}});
    table.push_back({"pause.json", "pause panel", {{"returngame", btn}, {"returnmenu", btn}, {"setbutton", btn}}, {}});
    table.push_back({"talk.json",
                     "dialogue panel",
                     {{"background", any}, {"background/talktxt", lbl}, {"background/leftplayer", img}},
                     {}});
    // The result screens look up no widgets, only the "gameOver" animation, and put no limit on
    // its length.
    table.push_back({"taskComplete.json", "stage-won screen", {}, {{"gameOver"}}});
    table.push_back({"taskFailure.json", "stage-lost screen", {}, {{"gameOver"}}});
    table.push_back({"challenge_2.json", "challenge-won screen", {{"text1", lbl}, {"text2", lbl}, {"text3", lbl}}, {}});
    // Both lists are empty on purpose: the row still names a layout the game loads, so the file
    // itself belongs in the table.
    table.push_back({"challengeFailure.json", "challenge-lost screen", {}, {}});
    table.push_back({"challenge.json",
                     "challenge list screen",
                     {{"HomeButton", btn},
                      {"background/DisplayArea/next", btn},
                      {"background/DisplayArea/ScrollView", sv},
                      {"background/player", img}},
                     {{"open"}, {"close", 0.5f}}});
    {
        // The row's root "challenge" may be any kind, since it serves as a container; the frame
        // and the three texts below it have fixed kinds.
        LayoutRequirement r{"challenge_1.json", "challenge row", {{"challenge", any}, {"challenge/goldenframe", img}}, {}};
        each(r.widgets, "challenge", {"name", "record", "description"}, lbl);
        table.push_back(r);
    }
    table.push_back({"achievement.json",
                     "achievements screen",
                     {{"background_1/DisplayArea/ScrollView", sv}, {"SetButton", btn}, {"HomeButton", btn}},
                     {{"displayArea"}, {"close", 0.62f}}});
    {
        LayoutRequirement r{"achievement_1.json", "achievement row", {{"ImageView", any}}, {}};
        each(r.widgets, "ImageView", {"instructions", "completiontime"}, lbl);
        each(r.widgets, "ImageView", {"complete_1", "unfinished"}, img);
        table.push_back(r);
    }
    // "ScrollView" accepts any kind on this screen, unlike the rows that demand a scroll view, so
    // the name alone does not decide the kind.
    table.push_back({"login.json", "daily reward screen", {{"ScrollView", any}, {"lingqu", btn}}, {}});
    table.push_back({"login_1.json",
                     "reward day cell",
                     {{"reward", img}, {"cost", lbl}, {"day", img}, {"kuang_1", img}, {"duihao", img}},
                     {}});
    table.push_back({"info.json",
                     "about screen",
                     {{"HomeButton", btn}, {"background/DisplayArea/PageView", pv}, {"background/DisplayArea/prompt", lbl}},
                     {{"displayArea"}}});
    table.push_back({"setName.json",
                     "name entry panel",
                     {{"background/TextField", tf}, {"background/shutdown", btn}, {"background/queren", btn}},
                     {}});
    table.push_back({"ranking.json",
                     "ranking screen",
                     {{"background_1/DisplayArea/ScrollView", sv}, {"HomeButton", btn}},
                     {}});
    {
        // The labels of a ranking row sit at the top level, hence the empty parent: the path for
        // "odds" is simply "odds".
        LayoutRequirement r{"ranking_1.json", "ranking row", {}, {}};
        each(r.widgets, "", {"name", "odds", "victory", "failure", "ranking"}, lbl);
        table.push_back(r);
    }
    return table;
}

} // namespace

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference, and later calls cost nothing. buildTable copies the kind lists above, which are
// objects of this file set up at program start; a call from another file's static initializer
// could run before they are filled.
const std::vector<LayoutRequirement>& layoutRequirements()
{
    static const std::vector<LayoutRequirement> table = buildTable();
    return table;
}
