#pragma once
// Connects the screens built by other parts of the game to the shell: the
// battle scene to GameManager's state 5, and the battle's hooks to the game
// state, the exit confirmation and analytics. Safe to call more than once.
void registerGameScreens();
