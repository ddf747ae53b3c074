#pragma once
// Connects the screens built by other parts of the game to the shell: the
// mode-selection hub to GameManager's state 1, the battle scene to state 5,
// and the battle's hooks to the game state, the exit confirmation and
// analytics. Safe to call more than once.
void registerGameScreens();
