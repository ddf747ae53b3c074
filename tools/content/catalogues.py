"""Turns the tables of content_tables.py into the resource catalogues and the
starting copies of the save files. Every scalar is written as <string> and
every key as the decimal text of its id, because the game reads all values
as text."""
import os
import plistlib

import content_tables as T


def _text(value):
    if isinstance(value, dict):
        return {str(k): _text(v) for k, v in value.items()}
    return str(value)


def write_plist(path, tree):
    data = plistlib.dumps(_text(tree), fmt=plistlib.FMT_XML, sort_keys=False)
    with open(path, "wb") as out:
        out.write(data)


def characters():
    out = {}
    for (cid, armature, name, gender, difficulty, power, control, defense, price, casts,
         hint, description) in T.CHARACTERS:
        record = {
            "animationName": armature,
            "discreption": description,
            "gender": gender,
            "handGunType": 1,
            "gunType": 2,
            "castType": 3,
            "castNumber": casts,
            "clothingId": 0,
            "clothingType": 0,
            "openContion": 0,
            "difficulty": difficulty,
            "power": power,
            "controltime": control,
            "life": T.LIVES_PER_BATTLE,
            "price": price,
            "defense": defense,
            "openDiscreption": hint,
            "playerName": name,
        }
        record.update(T.character_pictures(armature))
        out[cid] = record
    return out


def skills():
    out = {}
    for (cid, kind, name, description, damage_type, damage, reach, distance, buff) in T.SKILL_CHAINS:
        for level in range(1, 6):
            out[T.skill_id(cid, level)] = {
                "skillType": kind,
                "skillName": name,
                "skillDescription": description,
                "skillLV": level,
                "skillIcon": "skill_%d.png" % kind,
                "nextSkillId": T.skill_id(cid, level + 1) if level < 5 else -1,
                "DamageType": damage_type,
                "Damage": damage + (level - 1) * damage // 5,
                "region": 0,
                "skillrange": reach + (level - 1) * reach // 10,
                "Distance": distance + (level - 1) * distance // 10,
                "buff": buff,
                "item": 0,
                "amount": 0,
                "cooldown": 0,
                "skillpoint": T.SKILL_LEVEL_COST[level - 1],
            }
    for sid, name, damage_type, damage, cooldown in T.ENEMY_SKILLS:
        out[sid] = {
            "skillType": 0,
            "skillName": name,
            "skillDescription": name,
            "skillLV": 1,
            "skillIcon": "",
            "nextSkillId": -1,
            "DamageType": damage_type,
            "Damage": damage,
            "region": 0,
            "skillrange": 0,
            "Distance": 0,
            "buff": "0",
            "item": 0,
            "amount": 0,
            "cooldown": cooldown,
            "skillpoint": 0,
        }
    return out


def weapons():
    out = {}
    for (gid, kind, name, attack, reach, speed, reload, recoil, ammo, durable, price, fire_cd,
         power, special, flag) in T.WEAPONS:
        record = {
            "gunType": kind,
            "attack": attack,
            "shootingDistance": reach,
            "speed": speed,
            "reload": reload,
            "recoil": recoil,
            "ammunition": ammo,
            "durable": durable,
            "freeze": 0,
            "frozen": 0,
            "dizzy": 1 if gid == 4002 else 0,
            "speedUp": 0,
            "slowDown": 0,
            "price": price,
            "model": 0,
            "sound": 0,
            "fireCD": fire_cd,
            "bulletType": 2 if gid in (3000, 3001) else 1,
            "power": power,
            "Special": special,
            "actionFlag": flag,
            "name": name,
        }
        record.update(T.weapon_pictures(gid, kind))
        out[gid] = record
    return out


def _enemy(eid, armature, description, boss, level, skill, damage, interval, reach, life, defense,
           hand_gun, gun, cast):
    return {
        "enemyType": boss,
        "animationName": armature,
        "discreption": description,
        "enemyLV": level,
        "head": "head_%s.png" % armature,
        "modelIcon": "model_%s.png" % armature,
        "skillId": skill,
        "cooldown": 0,
        "handGunId": hand_gun,
        "handGunType": 1,
        "gunId": gun,
        "gunType": 2,
        "castWeaponId": cast,
        "castType": 3,
        "castNumber": 1 if cast else 0,
        "attackDamage": damage,
        "attackInterval": interval,
        "attackDistance": reach,
        "life": life,
        "defense": defense,
    }


def enemies():
    rows = list(T.ENEMIES)
    for (eid, armature, description), (hand_gun, gun) in zip(T.NETWORK_SOLDIERS, T.NETWORK_SOLDIER_GUNS):
        rows.append((eid, armature, description, 0, 2 + eid % 3, 0, 40, 2, 380, 150, 2, hand_gun, gun, 4000))
    rows.sort(key=lambda row: row[0])
    return {row[0]: _enemy(*row) for row in rows}


def _queue(ids):
    return ",".join("%d|0" % i for i in ids)


def _stage(layer_id, name, queue, batch, kind, seconds, next_stage, talk):
    return {
        "layerName": name,
        "stageLV": layer_id % 100,
        "enemyId": _queue(queue),
        "batchNumber": batch,
        "bossBatchNumber": 1 if any(e in (90, 91, 92) for e in queue) else 0,
        "passCondition": 0,
        "talk": talk,
        "openIcon": "stage_%d_on.png" % layer_id,
        "closeIcon": "stage_%d_off.png" % layer_id,
        "trapNumber": 0,
        "suppliesDropNumber": 1,
        "interval": 31,
        "stageFileName": "stage%d_%d" % (layer_id // 100, layer_id % 100) if layer_id < 600 else "stage1_1",
        "nextStage": next_stage,
        "type": kind,
        "time": seconds,
    }


def talk_ids(layer_id):
    return [layer_id * 100 + n + 1 for n in range(len(T.DIALOGUE[layer_id]))]


def stages():
    story = [row[0] for row in T.STAGES]
    out = {}
    for map_id, name, roles in T.MAPS:
        out[map_id] = {
            "mapName": name,
            "openIcon": "map_%d_on.png" % map_id,
            "closeIcon": "map_%d_off.png" % map_id,
            "openRole": roles,
            "stage": {},
        }
    for index, (layer_id, name, queue, batch, kind, seconds) in enumerate(T.STAGES):
        next_stage = story[index + 1] if index + 1 < len(story) else 0
        talk = "|".join(str(i) for i in talk_ids(layer_id))
        out[layer_id // 100 * 100]["stage"][layer_id] = _stage(layer_id, name, queue, batch, kind, seconds,
                                                             next_stage, talk)
    for layer_id, name, queue, batch, kind, seconds in T.CHALLENGE_STAGES:
        out[600]["stage"][layer_id] = _stage(layer_id, name, queue, batch, kind, seconds, 0, "")
    return out


def buffs():
    return {bid: {"buffType": kind, "buffName": name, "duration": seconds, "effect": effect,
                  "description": description}
            for bid, kind, name, seconds, effect, description in T.BUFFS}


def dialogue():
    out = {}
    for layer_id, lines in T.DIALOGUE.items():
        for line_id, (speaker, text) in zip(talk_ids(layer_id), lines):
            out[line_id] = {"playerID": speaker, "talktxt": text}
    return out


def achievements():
    return {aid: {"achievement": name, "achievementValue": reward, "condition": condition,
                  "discreption": description, "numerical": amount, "registrationType": condition,
                  "reward": reward, "whetherComplete": 0, "whetherOpen": 0}
            for aid, name, description, condition, amount, reward in T.ACHIEVEMENTS}


def challenges():
    return {cid: {"name": name, "description": description, "mapID": map_id, "stageID": stage_id,
                  "props": props, "weapons": weapon}
            for cid, name, description, map_id, stage_id, props, weapon in T.CHALLENGES}


def starting_saves():
    """The new player's state, file name -> tree."""
    ids = [row[0] for row in T.CHARACTERS]
    files = {
        "playerInfoList.plist": {1: dict(T.PROFILE)},
        "myhandgun.plist": {cid: T.STARTING_HAND_GUN for cid in ids},
        "mygun.plist": {cid: 0 for cid in ids},
        "mycast.plist": {cid: T.STARTING_CAST for cid in ids},
        "skillsave.plist": {cid: T.skill_id(cid, 1) for cid in ids},
        "playerOpen.plist": {cid: 0 if cid == T.FIRST_CHARACTER else 1 for cid in ids},
        "gunOpen.plist": {row[0]: 1 if row[0] in T.STARTING_GUNS else 0 for row in T.WEAPONS},
        "mapLock.plist": {map_id: 0 if map_id == 100 else 1 for map_id in (100, 200, 300, 400, 500)},
        "achievementList.plist": achievements(),
        "challengeList.plist": challenges(),
        "loginList.plist": {day: {"type": 1, "reward": coins, "receive": 0, "date": ""}
                            for day, coins in enumerate(T.LOGIN_REWARDS)},
    }
    for n in range(1, 6):
        layers = [row[0] for row in T.STAGES if row[0] // 100 == n]
        files["map%dstageLock.plist" % n] = {lid: 0 if lid == 101 else 1 for lid in layers}
        files["map%dstageClear.plist" % n] = {lid: 0 for lid in layers}
    return files


def write_all(resources):
    catalogues = {
        "playerList.plist": characters(),
        "skillList.plist": skills(),
        "gunList.plist": weapons(),
        "stageList.plist": stages(),
        "enemyList.plist": enemies(),
        "buffList.plist": buffs(),
        "talkList.plist": dialogue(),
    }
    catalogues.update(starting_saves())
    for name, tree in catalogues.items():
        write_plist(os.path.join(resources, name), tree)
    with open(os.path.join(resources, "NameList.txt"), "w", encoding="utf-8", newline="\n") as out:
        out.write("|".join(T.NAMES))
    return sorted(catalogues) + ["NameList.txt"]
