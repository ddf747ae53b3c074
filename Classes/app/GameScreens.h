#pragma once
// Connects the battle's hooks to the shell: the game state, the exit
// confirmation and analytics. Safe to call more than once.
void registerGameScreens();
