#pragma once
// The small vocabularies shared by the controls, the stage layer and the
// actors. The numbers travel between objects as plain ints, so they are fixed.

// A control command, and (3, 4) the facing of an actor or a bullet.
enum UserAction {
    ACTION_STAND = 0,
    ACTION_UP = 1,
    ACTION_DOWN = 2,
    ACTION_LEFT = 3,
    ACTION_RIGHT = 4,
    ACTION_FIRE = 5,
    ACTION_JUMP = 6,
    ACTION_SKILL = 7,
    ACTION_CAST = 8,
};

// The vertical state of an actor. Falling off a ledge under gravity stays
// JUMP_GROUNDED: only jumps move through the first two.
enum NpcJumpState {
    JUMP_RISING = 0,
    JUMP_FALLING = 1,
    JUMP_GROUNDED = 2,
};

// Who a spawn point belongs to.
enum NpcType {
    NPC_TYPE_PLAYER = 0,
    NPC_TYPE_ENEMY = 1,
};

// The command an enemy carries out each frame.
enum EnemyState {
    ENEMY_RUN_LEFT = 0,
    ENEMY_RUN_RIGHT = 1,
    ENEMY_JUMP = 2,
    ENEMY_DROP = 3,
    ENEMY_LEAP = 4,
    ENEMY_DROP_DRIFT = 5,
    ENEMY_ATTACK = 6,
    ENEMY_HURT = 7,
    ENEMY_STAND = 8,
};

// Node tags inside the tile map: the player, and the offset between an
// enemy's own tag and its node tag.
constexpr int kPlayerMapTag = 20;
constexpr int kEnemyNodeTagOffset = 15;
