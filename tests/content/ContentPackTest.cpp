// Loads the shipped battle content through the engine the way the game does:
// armatures with their sheets, the weapon sheet under each character, the
// battle layouts, the standalone pictures and every sound.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/formats/Plist.h"
#include "engine/nodes/Armature.h"
#include "engine/nodes/ArmatureDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/UIReader.h"
#include "engine/ui/Widget.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Points the file lookup at the shipped resources for one test and empties the shared armature,
// frame, texture and layout stores afterwards. These stores outlive a test, so without the cleanup
// a frame loaded by one test could hide that the next one's sheet lacks it.
class ContentPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousRoot = FileUtils::shared().getResourceRoot();
        FileUtils::shared().setResourceRoot(RAVEL_RESOURCES_DIR);
        ArmatureDataManager::shared().removeAll();
    }
    void TearDown() override
    {
        // The pool is drained first, so that autoreleased objects are gone before the caches they
        // may draw on are emptied; the resource root goes back last.
        AutoreleasePool::current().drain();
        ArmatureDataManager::shared().removeAll();
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        ui::UIReader::shared().purgeCache();
        FileUtils::shared().setResourceRoot(previousRoot);
    }

    // "animationName" of every entry of a catalogue, ids as keys.
    static std::vector<std::pair<int, std::string>> animationNames(const std::string& catalogue)
    {
        // A catalogue that does not load is recorded as a failure and gives an empty list, so
        // callers check the size before they loop. Entries that are not dictionaries are skipped,
        // and a key that does not start with a number makes std::stoi throw.
        std::vector<std::pair<int, std::string>> out;
        Dictionary* root = plist::readDictionary(catalogue);
        if (!root) {
            ADD_FAILURE() << catalogue << " does not load";
            return out;
        }
        for (const auto& [key, value] : *root) {
            if (Dictionary* record = root->dictionaryForKey(key)) {
                out.emplace_back(std::stoi(key), record->valueForKey("animationName")->getString());
            }
        }
        return out;
    }

    // Registers N0.png / N0.plist / N.ExportJson and creates N; every display
    // of every bone must name a frame a sheet provided.
    static Armature* load(const std::string& path)
    {
        // "action/ShellCase" gives "ShellCase". Without a slash find_last_of returns npos, and
        // npos + 1 wraps to 0, so "SSS" stays whole.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        EXPECT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo(path + "0.png", path + "0.plist",
                                                                     path + ".ExportJson"))
            << path;
        Armature* armature = Armature::create(name);
        if (!armature) {
            // Returns null after recording the failure, so callers assert on the result before
            // using it; a missing frame is recorded too but still returns the armature.
            ADD_FAILURE() << path << ": no armature named " << name;
            return nullptr;
        }
        for (const BoneData& bone : armature->getArmatureData()->getBones()) {
            for (const ArmatureDisplayData& display : bone.displays) {
                EXPECT_TRUE(display.frameName.empty() ||
                            SpriteFrameCache::shared().spriteFrameByName(display.frameName))
                    << path << ": bone " << bone.name << " shows missing frame " << display.frameName;
            }
        }
        return armature;
    }

    // Enemy ids of the time-trial stage 601 ("id|v,id|v").
    static std::set<int> challengeTargets()
    {
        // Any level missing on the way to the stage leaves the queue empty and so the set, and the
        // enemy test then expects an attack event from every enemy outside 70 to 79.
        std::set<int> ids;
        Dictionary* stages = plist::readDictionary("stageList.plist");
        Dictionary* map = stages ? stages->dictionaryForKey("600") : nullptr;
        Dictionary* list = map ? map->dictionaryForKey("stage") : nullptr;
        Dictionary* stage = list ? list->dictionaryForKey("601") : nullptr;
        const std::string queue = stage ? stage->valueForKey("enemyId")->getString() : "";
        std::size_t start = 0;
        while (start < queue.size()) {
            // For "12|1,13|2" the comma at 4 cuts out "12|1", and atoi stops at the bar and gives
            // 12. The next search finds no comma, so end becomes the size 9, "13|2" gives 13, and
            // start = 10 ends the loop.
            std::size_t end = queue.find(',', start);
            end = end == std::string::npos ? queue.size() : end;
            ids.insert(std::atoi(queue.substr(start, end - start).c_str()));
            start = end + 1;
        }
        return ids;
    }

    static bool hasEvent(const MovementData& movement, const std::set<std::string>& names)
    {
        for (const FrameEventData& e : movement.events) {
            // An event counts when its frame lies within the movement: at duration 30, frame 30
            // passes and 31 does not, as the movement would end before reaching it.
            if (names.count(e.name) && e.frame <= movement.duration) {
                return true;
            }
        }
        return false;
    }

    // The actor puts the armature's origin at the middle of its box, so the
    // setup box must be centred on the origin for the feet to stand on y.
    static void expectCentredBox(const Armature& armature, const std::string& what)
    {
        // A box from -60 with width 121 has its middle at 0.5 and passes; one that starts at 0
        // with the same width has it at 60.5 and fails.
        const Rect& box = armature.getSetupBox();
        EXPECT_NEAR(box.origin.x + box.size.width / 2, 0.0f, 1.0f) << what;
        EXPECT_NEAR(box.origin.y + box.size.height / 2, 0.0f, 1.0f) << what;
    }

    static void expectPlayerLayout(Armature& armature, const std::string& what)
    {
        const auto& movements = armature.getArmatureData()->getMovements();
        // Must come before the loop, whose highest index is 23. ASSERT leaves just this helper, so
        // the calling test carries on with its next armature.
        ASSERT_GE(movements.size(), 28u) << what;
        EXPECT_NE(armature.getBone("qiang"), nullptr) << what;
        EXPECT_NE(armature.getBone("fire"), nullptr) << what;
        for (int index : {1, 6, 10, 14, 17, 23}) {
            EXPECT_TRUE(hasEvent(movements[static_cast<std::size_t>(index)], {"100", "101"}))
                << what << ": movement " << index << " never returns to stand";
        }
        // Body plus gun, about four 32-point tiles wide.
        EXPECT_GE(armature.getContentSize().width, 110.0f) << what;
        EXPECT_LE(armature.getContentSize().width, 150.0f) << what;
        expectCentredBox(armature, what);
    }

    std::string previousRoot;
};

TEST_F(ContentPackTest, CharacterArmaturesHaveThePlayerLayoutAndTheWeaponFrames)
{
    const auto characters = animationNames("playerList.plist");
    ASSERT_GE(characters.size(), 10u);
    for (const auto& [id, name] : characters) {
        const std::string what = "character " + std::to_string(id) + " (" + name + ")";
        // The player registers the weapon sheet under its own description first.
        EXPECT_TRUE(ArmatureDataManager::shared().addArmatureFileInfo("gunpicture.png", "gunpicture.plist",
                                                                     name + ".ExportJson"))
            << what;
        // load() comes after the weapon sheet, since the character's bones may show frames from it
        // and load() looks up the displays' frames in the shared cache.
        Armature* armature = load(name);
        ASSERT_NE(armature, nullptr) << what;
        expectPlayerLayout(*armature, what);
    }
    // The frames stay in the shared cache after the loop, so one look at each gun is enough.
    for (int gun : {1000, 1001, 1002, 1003, 1004, 2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 3000, 3001}) {
        EXPECT_NE(SpriteFrameCache::shared().spriteFrameByName(std::to_string(gun) + ".png"), nullptr) << gun;
    }
}

TEST_F(ContentPackTest, EnemyArmaturesHaveTheirMovementsAndFaceTheRightWay)
{
    const auto enemies = animationNames("enemyList.plist");
    ASSERT_FALSE(enemies.empty());
    const std::set<int> targets = challengeTargets();
    for (const auto& [id, name] : enemies) {
        const std::string what = "enemy " + std::to_string(id) + " (" + name + ")";
        Armature* armature = load(name);
        ASSERT_NE(armature, nullptr) << what;
        // These enemies are built like the player, so they get the player's checks and skip the
        // enemy rules below, including the one on facing.
        if (id >= 70 && id <= 79) {
            expectPlayerLayout(*armature, what);
            continue;
        }
        const auto& movements = armature->getArmatureData()->getMovements();
        ASSERT_GE(movements.size(), 8u) << what;
        // Challenge-0 targets never attack: their movement 3 is a break that ends out of sight.
        if (!targets.count(id)) {
            EXPECT_TRUE(hasEvent(movements[3], {"100", "101"})) << what << ": attack never returns to stand";
        }
        // Fails for a stand with a length that does not loop; a stand of duration 0 may go without
        // looping, as it has no end to run past.
        EXPECT_FALSE(movements[0].loop == false && movements[0].duration > 0) << what << ": stand should loop";
        expectCentredBox(*armature, what);
        // Below 70 the game mirrors the armature, so that art is drawn facing
        // right: whatever the hand holds sits right of the body.
        const auto& data = *armature->getArmatureData();
        const int weapon = data.boneIndex("qiang");
        // boneIndex gives a negative number for an unknown bone, so an enemy without qiang skips
        // the check.
        if (weapon >= 0) {
            const float x = data.getBones()[static_cast<std::size_t>(weapon)].rest.x;
            // Ids 70 to 79 have left the loop already, so the second case means 80 and up, drawn
            // facing left: x = 12 passes for id 5 and fails for id 80. A weapon at exactly 0 fails
            // for both.
            EXPECT_TRUE(id < 70 ? x > 0 : x < 0) << what << ": weapon on the wrong side";
        }
    }
}

TEST_F(ContentPackTest, EffectArmaturesHaveTheirMovements)
{
    struct Case {
        const char* path;
        std::size_t movements;
    };
    for (const Case& c : {Case{"action/ShellCase", 1}, Case{"action/manniu", 1}, Case{"SSS", 3},
                          Case{"skill_tishi", 1}, Case{"liuguang", 1}}) {
        Armature* armature = load(c.path);
        ASSERT_NE(armature, nullptr) << c.path;
        const auto& movements = armature->getArmatureData()->getMovements();
        ASSERT_GE(movements.size(), c.movements) << c.path;
        const std::string name = c.path;
        if (name == "action/ShellCase" || name == "action/manniu") {
            // Removed at the first movement event (the start, after the
            // blend-in): the blend-in is what keeps them on screen.
            EXPECT_FALSE(movements[0].loop) << c.path;
            EXPECT_GT(movements[0].blendIn, 0) << c.path;
        }
        if (name == "skill_tishi" || name == "liuguang") {
            EXPECT_TRUE(movements[0].loop) << c.path;
        }
    }
    Armature* hint = load("skill_tishi");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getContentSize().width, 140.0f);
    Armature* shine = load("liuguang");
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->getContentSize().width, 165.0f);
    EXPECT_EQ(shine->getContentSize().height, 281.0f);
}

TEST_F(ContentPackTest, BattleLayoutsHaveTheWidgetsTheScreensLookUp)
{
    struct Case {
        const char* file;
        std::vector<std::string> widgets;
        std::vector<std::string> animations;
    };
    // challengeFailure.json has both lists empty, so it is checked just for loading.
    const std::vector<Case> cases = {
        {"pause.json", {"returngame", "returnmenu", "setbutton"}, {}},
        {"pause_1.json", {"Button_ok", "Button_cancel", "tips"}, {}},
        {"talk.json", {"background", "talktxt", "leftplayer"}, {}},
        {"taskComplete.json", {}, {"gameOver"}},
        {"taskFailure.json", {}, {"gameOver"}},
        {"challenge_2.json", {"text1", "text2", "text3"}, {}},
        {"challengeFailure.json", {}, {}},
    };
    for (const Case& c : cases) {
        ui::Widget* root = ui::UIReader::shared().widgetFromFile(c.file);
        ASSERT_NE(root, nullptr) << c.file;
        for (const std::string& name : c.widgets) {
            EXPECT_NE(ui::Widget::seekByName(root, name), nullptr) << c.file << ": no widget " << name;
        }
        for (const std::string& name : c.animations) {
            // The file name is part of the lookup: taskComplete.json and taskFailure.json both
            // have an animation named gameOver, which the name alone could not tell apart.
            EXPECT_NE(ui::ActionManagerEx::shared().getActionByName(c.file, name), nullptr)
                << c.file << ": no animation " << name;
        }
    }
    ui::Widget* talk = ui::UIReader::shared().widgetFromFile("talk.json");
    ASSERT_NE(talk, nullptr);
    // Stricter than the table above, which accepts the widgets wherever they sit in the tree: here
    // both must be direct children of background.
    ui::Widget* background = ui::Widget::seekByName(talk, "background");
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->getChildByName("talktxt"), nullptr);
    EXPECT_NE(background->getChildByName("leftplayer"), nullptr);
}

TEST_F(ContentPackTest, FixedPicturesLoadAtTheSizesTheCodeAssumes)
{
    struct Sized {
        const char* name;
        int width;
        int height;
    };
    for (const Sized& s : {Sized{"number0.png", 380, 42}, Sized{"jingjiexian.png", 800, 50},
                           Sized{"yun_00.png", 65, 23}, Sized{"can_00.png", 64, 25},
                           Sized{"baozha_00.png", 50, 50}}) {
        Texture2D* texture = TextureCache::shared().addImage(s.name);
        ASSERT_NE(texture, nullptr) << s.name;
        EXPECT_EQ(texture->getPixelsWide(), s.width) << s.name;
        // The cast cuts off a fraction, so a content height of 42.5 would pass as 42.
        EXPECT_EQ(static_cast<int>(texture->getContentSize().height), s.height) << s.name;
    }
    Texture2D* face = TextureCache::shared().addImage("act_button.png");
    ASSERT_NE(face, nullptr);
    EXPECT_GE(face->getPixelsWide(), 80);  // the four buttons are laid out by its size
    EXPECT_LE(face->getPixelsWide(), 100);
    Texture2D* head = TextureCache::shared().addImage("head_hero01.png");
    ASSERT_NE(head, nullptr);
    EXPECT_LE(head->getPixelsWide(), 115);  // inside the wheel frame
    EXPECT_LE(static_cast<int>(head->getContentSize().height), 93);
}

// Every music and effect file of the sound table.
const char* const kSounds[] = {
    "UIbackground.mp3", "stage1.mp3", "daziji.mp3", "UI-Back.mp3", "UI-Down.mp3", "UI-Out.mp3", "UI-UP.mp3",
    "UPDownend.mp3", "ammopickup.mp3", "Choose.mp3", "hammer.mp3", "AWP.mp3", "ak47.mp3", "M1911.mp3",
    "Glock17.mp3", "M16A1.mp3", "M82a1.mp3", "colt.mp3", "M249.mp3", "M870.mp3", "MP5.mp3", "DustEagle.mp3",
    "assassin.mp3", "gatlin.mp3", "rpg.mp3", "axe.mp3", "bomb.mp3", "dead1.mp3", "dead2.mp3", "dead3.mp3",
    "dirt.mp3", "drop.mp3", "get.mp3", "reload.mp3", "skill.mp3", "bingduqianghua.mp3", "jiangzhunsheji.mp3",
    "jishuhongzha.mp3", "shanyaosheji.mp3", "siwanghudie.mp3", "siwangxianjing.mp3", "yemanchongzhuang.mp3",
    "zhicantuji.mp3", "warning.mp3",
};

TEST_F(ContentPackTest, EverySoundIsAnMp3ThatDecodes)
{
    // The dummy driver gives the mixer a device without any sound hardware.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver name when the audio subsystem starts, so the variable has to be set
    // before this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    // Opened before any sound is loaded, because Mix_LoadWAV converts samples to the format of the
    // open device.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const char* name : kSounds) {
        const std::string path = std::string(RAVEL_RESOURCES_DIR) + "/" + name;
        std::ifstream file(path, std::ios::binary);
        // Starts as zeros, so a file that is missing or empty fails the check below instead of
        // being judged on leftover bytes.
        unsigned char head[2] = {0, 0};
        file.read(reinterpret_cast<char*>(head), 2);
        // An MPEG frame opens with eleven set bits: all of the first byte and the top three of the
        // second. 0xFF 0xFB passes, since 0xFB & 0xE0 = 0xE0; a file that starts with an ID3 tag
        // (0x49 0x44) fails, even if it would decode.
        EXPECT_TRUE(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) << name << ": no MPEG frame at the start";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (chunk) {
            EXPECT_GT(chunk->alen, 0u) << name;
            Mix_FreeChunk(chunk);
        }
    }
    // stage1.mp3 is loaded once more as music, since the mixer reads music through another path
    // than whole decoded chunks.
    Mix_Music* music = Mix_LoadMUS((std::string(RAVEL_RESOURCES_DIR) + "/stage1.mp3").c_str());
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music) {
        Mix_FreeMusic(music);
    }
    // The music is freed by now, as it has to be before the device closes; the rest is undone in
    // the reverse order of its start.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
