/*
 * Checks that the files, sheet frames and muzzle entries named by the game and its catalogues are
 * in the pack, and reports absent ones as missing assets. checkAssets feeds the fixed names and
 * then those from the player, skill, gun and stage catalogues into one AssetList, which asks the
 * pack about a name once. Frames and muzzle entries are looked up inside their property lists
 * instead, so they bypass that list and its filter for repeats.
 */
#include "AssetChecks.h"

#include "ResourcePack.h"

#include "data/TextNumber.h"

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

using engine::Dictionary;

namespace {

// Fixed names the game loads, with "%d" sequences spelled out by range.
struct Sequence {
    const char* pattern;  // printf pattern with one %d, or a plain name
    int first;
    // Inclusive: "zhizhen_%02d.png" with 0 and 3 stands for zhizhen_00.png to zhizhen_03.png, four
    // names. A plain name needs first equal to last, so that the loop in checkAssets runs once for
    // it.
    int last;
};

const Sequence kFixedFiles[] = {
    {"operationNode.jpg", 0, 0}, {"kuang.png", 0, 0}, {"zhizhen_%02d.png", 0, 3}, {"dui_%02d.png", 0, 1},
    {"reward_%d.png", 1, 7}, {"day_%02d.png", 1, 7},
    {"dir_bg.png", 0, 0}, {"dir_button.png", 0, 0}, {"act_button.png", 0, 0}, {"untouch_button.png", 0, 0},
    {"act_bg.png", 0, 0}, {"act_bar.png", 0, 0}, {"jump_icon.png", 0, 0}, {"fire_icon.png", 0, 0},
    {"skill_icon.png", 0, 0}, {"cast_icon.png", 0, 0}, {"icon_hp.png", 0, 0}, {"icon_grena.png", 0, 0},
    {"icon_bullet.png", 0, 0}, {"push_button.png", 0, 0}, {"number0.png", 0, 0}, {"gunpicture.png", 0, 0},
    {"gunpicture.plist", 0, 0}, {"position.plist", 0, 0}, {"action/Interlude.plist", 0, 0},
    {"bullet.png", 0, 0}, {"huojiandan.png", 0, 0}, {"nvbullet.png", 0, 0}, {"baotou_%02d.png", 0, 1},
    {"paodan_%02d.png", 0, 2}, {"Bomb.png", 0, 0}, {"baozha_%02d.png", 0, 4}, {"dilei.png", 0, 0},
    {"supplyBox.png", 0, 0}, {"brokenBox.png", 0, 0}, {"warning_%02d.png", 0, 4}, {"jingjiexian.png", 0, 0},
    {"bazi_%02d.png", 0, 4}, {"kulou_%02d.png", 0, 2}, {"tongyong_%02d.png", 0, 5}, {"bombing_%02d.png", 0, 4},
    {"bianshen_%02d.png", 1, 6}, {"bulletEffect/penzi_zidan_%02d.png", 0, 3},
    {"bulletEffect/qichui_zidan_%02d.png", 0, 4}, {"yaoren_%02d.png", 0, 3}, {"zhunxing.png", 0, 0},
    {"Ballistic_00.png", 0, 0}, {"baodian_%02d.png", 1, 3}, {"Precision_04.png", 0, 0},
    {"daoguang_%02d.png", 1, 3}, {"xixiao_%02d.png", 1, 5}, {"chixu_%02d.png", 1, 8}, {"xiaoshi_%02d.png", 1, 4},
    {"yun_%02d.png", 0, 2}, {"can_%02d.png", 0, 3},
    {"UIbackground.mp3", 0, 0}, {"stage1.mp3", 0, 0}, {"daziji.mp3", 0, 0}, {"UI-Back.mp3", 0, 0},
    {"UI-Down.mp3", 0, 0}, {"UI-Out.mp3", 0, 0}, {"UI-UP.mp3", 0, 0}, {"UPDownend.mp3", 0, 0},
    {"ammopickup.mp3", 0, 0}, {"Choose.mp3", 0, 0}, {"hammer.mp3", 0, 0}, {"AWP.mp3", 0, 0}, {"ak47.mp3", 0, 0},
    {"M1911.mp3", 0, 0}, {"Glock17.mp3", 0, 0}, {"M16A1.mp3", 0, 0}, {"M82a1.mp3", 0, 0}, {"colt.mp3", 0, 0},
    {"M249.mp3", 0, 0}, {"M870.mp3", 0, 0}, {"MP5.mp3", 0, 0}, {"DustEagle.mp3", 0, 0}, {"assassin.mp3", 0, 0},
    {"gatlin.mp3", 0, 0}, {"rpg.mp3", 0, 0}, {"axe.mp3", 0, 0}, {"bomb.mp3", 0, 0}, {"dead1.mp3", 0, 0},
    {"dead2.mp3", 0, 0}, {"dead3.mp3", 0, 0}, {"dirt.mp3", 0, 0}, {"drop.mp3", 0, 0}, {"get.mp3", 0, 0},
    {"reload.mp3", 0, 0}, {"skill.mp3", 0, 0}, {"bingduqianghua.mp3", 0, 0}, {"jiangzhunsheji.mp3", 0, 0},
    {"jishuhongzha.mp3", 0, 0}, {"shanyaosheji.mp3", 0, 0}, {"siwanghudie.mp3", 0, 0},
    {"siwangxianjing.mp3", 0, 0}, {"yemanchongzhuang.mp3", 0, 0}, {"zhicantuji.mp3", 0, 0},
    {"warning.mp3", 0, 0},
};

class AssetList {
public:
    explicit AssetList(ResourcePack& pack) : _pack(pack) {}

    // An empty name passes without a report. Other names are remembered whether or not they exist,
    // so when two entries name the same missing file one line is written, with the first one's
    // owner and use.
    void need(const std::string& owner, const std::string& name, const std::string& use)
    {
        if (name.empty() || !_seen.insert(name).second) {
            return;
        }
        if (!_pack.exists(name)) {
            _pack.report().missingAsset(owner, "missing asset: " + name + " (" + use + ")");
        }
    }

private:
    ResourcePack& _pack;
    std::set<std::string> _seen;
};

// Visits the entries that are dictionaries and passes over the others without a report. A
// catalogue that cannot be had means no visits.
void eachEntry(ResourcePack& pack, const std::string& file, const std::function<void(const Dictionary&)>& visit)
{
    const Dictionary* root = pack.catalogue(file);
    if (!root) {
        return;
    }
    for (const auto& [key, value] : *root) {
        if (const Dictionary* entry = root->dictionaryForKey(key)) {
            visit(*entry);
        }
    }
}

} // namespace

void checkAssets(ResourcePack& pack)
{
    AssetList assets(pack);
    for (const Sequence& s : kFixedFiles) {
        for (int n = s.first; n <= s.last; ++n) {
            char name[128];
            // A plain name has no %d, and snprintf ignores surplus arguments, so both kinds of
            // entry go through one call. A pattern must expand to fewer than 128 characters, or it
            // is cut short and the wrong name is looked up.
            std::snprintf(name, sizeof name, s.pattern, n);
            assets.need("(game)", name, "loaded by the game");
        }
    }

    eachEntry(pack, "playerList.plist", [&](const Dictionary& c) {
        for (const char* key : {"modelIcon", "head1", "head2"}) {
            assets.need("playerList.plist", ResourcePack::text(&c, key), std::string("character ") + key);
        }
    });
    eachEntry(pack, "skillList.plist", [&](const Dictionary& s) {
        assets.need("skillList.plist", ResourcePack::text(&s, "skillIcon"), "skill icon");
    });

    // Gun frames on bone "qiang" and muzzle entries, when those files exist.
    const Dictionary* sheet = pack.exists("gunpicture.plist") ? pack.catalogue("gunpicture.plist") : nullptr;
    const Dictionary* frames = sheet ? sheet->dictionaryForKey("frames") : nullptr;
    const Dictionary* positions = pack.exists("position.plist") ? pack.catalogue("position.plist") : nullptr;
    const Dictionary* muzzles = positions ? positions->dictionaryForKey("bullet") : nullptr;
    const Dictionary* guns = pack.catalogue("gunList.plist");
    for (const auto& [key, value] : guns ? *guns : *Dictionary::create()) {
        const Dictionary* gun = guns->dictionaryForKey(key);
        const int type = ResourcePack::number(gun, "gunType");
        assets.need("gunList.plist", ResourcePack::text(gun, "big_weaponIcon"), "weapon picture");
        assets.need("gunList.plist", ResourcePack::text(gun, "weaponIcon"), "small weapon picture");
        // Type 3 uses inGameIcon as a picture file and needs neither a frame in the gun sheet nor
        // a muzzle entry. For other types the same key is read below as the name of a muzzle
        // entry.
        if (type == 3) {
            assets.need("gunList.plist", ResourcePack::text(gun, "inGameIcon"), "thrown picture");
            continue;
        }
        // An absent gunpicture.plist was reported with the fixed files, so a null sheet is passed
        // over here. A sheet without "frames" does count, and gives one line per gun: gun 12 needs
        // the frame 12.png.
        if (sheet && (!frames || !frames->hasKey(key + ".png"))) {
            pack.report().missingAsset("gunpicture.plist", "missing asset: frame " + key + ".png");
        }
        // A null positions is passed over in the same way. The report is written directly, so two
        // guns sharing an absent muzzle entry give two lines, each naming its gun.
        if (positions && (!muzzles || !muzzles->hasKey(ResourcePack::text(gun, "inGameIcon")))) {
            pack.report().missingAsset("position.plist", "missing asset: muzzle entry \"" +
                                                             ResourcePack::text(gun, "inGameIcon") + "\" of gun " + key);
        }
    }

    const Dictionary* stages = pack.catalogue("stageList.plist");
    for (const auto& [mapKey, mapValue] : stages ? *stages : *Dictionary::create()) {
        const Dictionary* map = stages->dictionaryForKey(mapKey);
        // Stages sit two levels down, under the "stage" dictionary of their map; a map without one
        // adds nothing and is not reported here. An icon shared between stages is looked up once,
        // so a missing one is listed under the first stage that names it.
        const Dictionary* list = map ? map->dictionaryForKey("stage") : nullptr;
        for (const auto& [stageKey, stageValue] : list ? *list : *Dictionary::create()) {
            const Dictionary* s = list->dictionaryForKey(stageKey);
            assets.need("stageList.plist", ResourcePack::text(s, "openIcon"), "stage " + stageKey + " open icon");
            assets.need("stageList.plist", ResourcePack::text(s, "closeIcon"), "stage " + stageKey + " closed icon");
        }
    }
}
