#pragma once
// Battle play with a keyboard or a gamepad on the desktop. Keys and pad
// buttons put fingers on the on-screen joystick and buttons, so the game's
// own touch rules (sectors, the drop cooldown, fire repeat, the skill gauge)
// decide what happens.
//
// Keyboard: arrows or A/D run, S or Down drop, W, Up or Space jump, J fire,
// K throw, L skill. Gamepad: D-pad or left stick to run and drop, A jump,
// X or right shoulder fire, B throw, Y skill.
union SDL_Event;

namespace KeyboardControls {

// Offer every SDL event; true when it drove a battle control (the host then
// leaves it alone). Outside a battle nothing is taken. The first call after
// the host started SDL's video also starts its game-controller support, so
// pads can be plugged in any time.
bool handleEvent(const SDL_Event& event);

} // namespace KeyboardControls
