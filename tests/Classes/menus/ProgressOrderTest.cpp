// Coins and items across several save files: whatever write fails, and
// wherever the process would die, the disk never holds coins spent for
// nothing or a reward marked taken without its coins; and a change whose
// write failed reaches the disk with the next save that succeeds.
#include "WeaponScreensTestEnvironment.h"

#include "RHGameLayer/GameOverLayer.h"
#include "app/SaveFailureNotice.h"
#include "data/SaveFile.h"
#include "engine/nodes/LabelTTF.h"
#include "menus/LoginRewardScene.h"
#include "menus/PurchaseLayer.h"
#include "menus/WeaponImproveLayer.h"

#include <filesystem>
#include <functional>

using weapontest::WeaponScreensTest;

namespace {

using Values = std::map<std::string, std::string>;

// What the disk says, read as a restarted game would.
struct DiskState {
    std::map<std::string, Values> files;

    std::string value(const std::string& file, const std::string& key) const
    {
        const auto f = files.find(file);
        if (f == files.end()) return "<none>";
        const auto v = f->second.find(key);
        return v == f->second.end() ? "<none>" : v->second;
    }
    int coins() const { return std::atoi(value("playerInfoList.plist", "1/coin").c_str()); }
};

struct Flow {
    const char* name;
    // Sets up what the flow needs in the session.
    std::function<void()> prepare;
    std::function<void()> run;
    // The part that must reach the disk first, and the part that may only
    // follow it. For a purchase the item comes first and the charge
    // follows; for a reward the coins come first and the "taken" mark
    // follows.
    std::function<bool(const DiskState&, int coinsBefore)> firstPart;
    std::function<bool(const DiskState&, int coinsBefore)> laterPart;
};

class ProgressOrderTest : public WeaponScreensTest {
protected:
    void SetUp() override
    {
        WeaponScreensTest::SetUp();
        // As the game runs: the settings wait in the same line as the saves.
        savefile::routeUserDefaults();
    }

    void TearDown() override
    {
        engine::FileUtils::setWriteFaultHookForTesting(nullptr);
        engine::UserDefaults::shared().setFlushFailureListener(nullptr);
        engine::UserDefaults::shared().setWriter(nullptr);
        WeaponScreensTest::TearDown();
    }

    // Writes number `first` to first + count - 1 (counting from 1) fail;
    // a count of 0 fails every write from `first` on.
    static void failWrites(int first, int count)
    {
        auto seen = std::make_shared<int>(0);
        engine::FileUtils::setWriteFaultHookForTesting([seen, first, count](const std::string&) {
            ++*seen;
            return *seen < first || (count > 0 && *seen >= first + count);
        });
    }

    DiskState disk() const
    {
        DiskState state;
        for (const std::string& name : datatest::saveFileNames()) state.files[name] = datatest::flatten(writable(name));
        state.files["UserDefault.plist"] = datatest::flatten(writable("UserDefault.plist"));
        return state;
    }

    // The first locked weapon of the given type.
    static int lockedWeapon(int type)
    {
        engine::Array* guns = GunDataManager::sharedGunDataManager()->getGunWithType(type);
        for (engine::Ref* ref : *guns) {
            auto* gun = static_cast<GunData*>(ref);
            if (gun->getWhetherOpen() == 0 && gun->getPrice() > 0) return gun->getGunId();
        }
        return 0;
    }

    static int lockedCharacter()
    {
        engine::Array* all = PlayerDataManager::sharedPlayerDataManager()->getPlayerArray();
        for (engine::Ref* ref : *all) {
            auto* c = static_cast<Character*>(ref);
            if (c->getWhetherOpen() != 0 && c->getPrice() > 0) return c->getCharacterId();
        }
        return 0;
    }

    // Runs the flow once without faults and counts its writes.
    int countWrites(const Flow& flow)
    {
        int writes = 0;
        engine::FileUtils::setWriteFaultHookForTesting([&writes](const std::string&) {
            ++writes;
            return true;
        });
        flow.run();
        engine::FileUtils::setWriteFaultHookForTesting(nullptr);
        return writes;
    }

    std::vector<Flow> flows()
    {
        const int weapon = lockedWeapon(2);
        const int role = lockedCharacter();
        const int player = GameData::sharedGameData()->getNpcId();
        EXPECT_NE(weapon, 0) << "the content has a locked main gun";
        EXPECT_NE(role, 0) << "the content has a locked character";
        auto* scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        auto keep = [this](engine::Node* node) { engine::Director::shared().getRunningScene()->addChild(node); };
        // The buy panel as its opener leaves it, then "buy" tapped.
        auto buy = [keep](int flag, int id) {
            PurchaseLayer* panel = PurchaseLayer::create();
            panel->setMyFlag(flag);
            if (flag == PurchaseLayer::kFromPeopleChoose) {
                panel->fillPeopleTex(id);
                panel->setPlayerId(id);
            } else {
                panel->fillTex(id);
                panel->setWeaponId(id);
            }
            keep(panel);
            panel->buttonClicked(find(panel, "buy"), engine::ui::TouchEventType::Ended);
        };

        std::vector<Flow> list;
        list.push_back({"buy a weapon", [] {},
                        [weapon, buy] { buy(PurchaseLayer::kFromShop, weapon); },
                        [weapon](const DiskState& d, int) { return d.value("gunOpen.plist", std::to_string(weapon)) == "1"; },
                        [](const DiskState& d, int before) { return d.coins() < before; }});
        list.push_back({"buy a character", [] {},
                        [role, buy] { buy(PurchaseLayer::kFromPeopleChoose, role); },
                        [role](const DiskState& d, int) { return d.value("playerOpen.plist", std::to_string(role)) == "0"; },
                        [](const DiskState& d, int before) { return d.coins() < before; }});
        auto skillBefore = std::make_shared<int>(0);
        list.push_back({"upgrade a skill", [this, skillBefore] { *skillBefore = character()->getSkillId(); },
                        [this, keep] {
                            GunChooseLayer* weapons = GunChooseLayer::create();
                            keep(weapons);
                            WeaponImproveLayer* window = WeaponImproveLayer::create();
                            weapons->addChild(window);
                            window->improve(nullptr, engine::ui::TouchEventType::Ended);
                        },
                        [player, skillBefore](const DiskState& d, int) {
                            const std::string saved = d.value("skillsave.plist", std::to_string(player));
                            return saved != "<none>" && saved != std::to_string(*skillBefore);
                        },
                        [](const DiskState& d, int before) { return d.coins() < before; }});
        list.push_back({"claim the reward", [] {},
                        [keep] {
                            LoginRewardScene* panel = LoginRewardScene::create();
                            panel->setNowDate(0);
                            panel->setLoginRewardView();
                            keep(panel);
                            panel->buttonClicked(nullptr, engine::ui::TouchEventType::Ended);
                        },
                        [](const DiskState& d, int before) { return d.coins() > before; },
                        [](const DiskState& d, int) {
                            return d.value("loginList.plist", "0/receive") == "1" ||
                                   d.value("UserDefault.plist", "getRewardTimes") == "1";
                        }});
        list.push_back({"win a stage",
                        [] {
                            // 4 + 2 + 2: the band that pays 45 coins.
                            GameData* data = GameData::sharedGameData();
                            data->setSelectGameModel(1);
                            data->setMapId(100);
                            data->setLayerId(101);
                            data->setHasCast(0);
                            data->setHasGunBullet(1);
                            data->setThreeSkill(0);
                            data->setNoDeath(1);
                            data->setNoHit(0);
                            data->setBeHit(0);
                        },
                        [keep] {
                            GameOverLayer* result = GameOverLayer::create();
                            result->initView(GAME_STATE_VICTORY);
                            result->setMapId(100);
                            result->setStageId(101);
                            keep(result);
                            result->playdataAction();
                        },
                        [](const DiskState& d, int before) { return d.coins() > before; },
                        [](const DiskState& d, int) {
                            return d.value("map1stageClear.plist", "101") == "1" ||
                                   d.value("map1stageLock.plist", "102") == "0";
                        }});
        return list;
    }

    // A new player's game with plenty of coins, everything read from the
    // disk.
    void startOver()
    {
        std::filesystem::remove_all(writableDir);
        std::filesystem::create_directories(writableDir);
        startNewRun();
        GameData::sharedGameData()->setNpcId(firstCharacterId());
        GameData::sharedGameData()->setCoin(100000);
        setSkillLevel(1);
    }
};

TEST_F(ProgressOrderTest, NoWriteFailureSpendsCoinsForNothingAndTheNextSaveRepairsTheDisk)
{
    startOver();
    const std::vector<Flow> all = flows();
    for (const Flow& flow : all) {
        startOver();
        flow.prepare();
        const int coinsBefore = GameData::sharedGameData()->getCoin();
        const int writes = countWrites(flow);
        ASSERT_GE(writes, 2) << flow.name << " writes two files at least";
        const DiskState done = disk();
        EXPECT_TRUE(flow.firstPart(done, coinsBefore)) << flow.name;
        EXPECT_TRUE(flow.laterPart(done, coinsBefore)) << flow.name;

        for (int step = 1; step <= writes; ++step) {
            // Once, twice running (the retry fails too, a later write goes
            // through), and for good. A write failing from some point on is
            // also what the disk looks like after a kill at that point.
            for (int failing : {1, 2, 0}) {
                SCOPED_TRACE(std::string(flow.name) + ", write " + std::to_string(step) +
                             (failing == 0 ? " and every later one fail"
                                           : " fails, " + std::to_string(failing) + " write(s) in all"));
                startOver();
                flow.prepare();
                const int before = GameData::sharedGameData()->getCoin();
                const int memoryCoinsAfter = before + (done.coins() - coinsBefore);
                failWrites(step, failing);
                flow.run();
                const DiskState afterFault = disk();
                EXPECT_TRUE(!flow.laterPart(afterFault, before) || flow.firstPart(afterFault, before));
                EXPECT_EQ(GameData::sharedGameData()->getCoin(), memoryCoinsAfter) << "the session goes on as if saved";

                // The next save that succeeds brings the disk level with
                // the session.
                engine::FileUtils::setWriteFaultHookForTesting(nullptr);
                GameData::sharedGameData()->setCoin(GameData::sharedGameData()->getCoin());
                engine::UserDefaults::shared().flush();
                EXPECT_FALSE(savefile::hasPendingWrites());
                const DiskState repaired = disk();
                EXPECT_TRUE(flow.firstPart(repaired, before));
                EXPECT_TRUE(flow.laterPart(repaired, before));
                EXPECT_EQ(repaired.coins(), memoryCoinsAfter);
            }
        }
    }
}

TEST_F(ProgressOrderTest, AFailedSaveShowsAMessageAndTheGameGoesOn)
{
    startOver();
    SaveFailureNotice::install();
    engine::Scene* scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    frames(1);
    engine::FileUtils::failNthWriteForTesting(1, true);
    GameData::sharedGameData()->addCoin(5);
    engine::Node* message = scene->getChildByTag(SaveFailureNotice::kMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(static_cast<engine::LabelTTF*>(message)->getString(), "存档失败");
    // A second failure does not pile up a second message.
    engine::UserDefaults::shared().setIntegerForKey("x", 1);
    EXPECT_FALSE(engine::UserDefaults::shared().flush());
    int messages = 0;
    for (engine::Node* child : scene->getChildren()) messages += child->getTag() == SaveFailureNotice::kMessageTag;
    EXPECT_EQ(messages, 1);
    frames(static_cast<int>(SaveFailureNotice::kShownSeconds * 60) + 2);
    EXPECT_EQ(scene->getChildByTag(SaveFailureNotice::kMessageTag), nullptr) << "the message goes by itself";
    EXPECT_TRUE(savefile::hasPendingWrites());

    // Going to the background is a safe point: what waits is written.
    engine::FileUtils::setWriteFaultHookForTesting(nullptr);
    savefile::writePending();
    EXPECT_FALSE(savefile::hasPendingWrites());
    EXPECT_EQ(savedValue("playerInfoList.plist", "1/coin"), "100005");
}

} // namespace
