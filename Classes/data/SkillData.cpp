/*
 * Splits a skill's buff text into separate buff and debuff id lists: "1|5,2|7,1|9" gives buffs 5
 * and 9 and debuff 7.
 */
#include "data/SkillData.h"

#include "data/GameTool.h"

#include "data/TextNumber.h"

void SkillData::setBuff(const std::string& text)
{
    if (text == "0") {
        setBuffArr(std::nullopt);
        setDebuff(std::nullopt);
        _buff = text;
        return;
    }
    BuffIdList buffs;
    BuffIdList debuffs;
    for (const std::string& piece : GameTool::splitStr(text, ",")) {
        const std::vector<std::string> parts = GameTool::splitStr(piece, "|");
        if (parts.empty()) {
            continue;
        }
        const std::string& kind = parts.front();
        const int id = leadingInt(parts.back());
        BuffIdList* target = kind == "1" ? &buffs : kind == "2" ? &debuffs : nullptr;
        if (!target) {
            continue;
        }
        // The list is created with its first id, so a kind that does not occur stays nullopt
        // instead of becoming an empty list.
        if (!*target) {
            target->emplace();
        }
        (*target)->push_back(id);
    }
    setBuffArr(std::move(buffs));
    setDebuff(std::move(debuffs));
    _buff = text;
}
