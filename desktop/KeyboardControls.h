#pragma once
// Battle play with a keyboard or a gamepad on the desktop. Keys and pad
// buttons put fingers on the on-screen joystick and buttons, so the game's
// own touch rules (sectors, the drop cooldown, fire repeat, the skill gauge)
// decide what happens.
//
// Keyboard: arrows or A/D run, S or Down drop, W, Up or Space jump, J fire,
// K throw, L skill. Gamepad: D-pad or left stick to run and drop, A jump,
// X or right shoulder fire, B throw, Y skill, Start pause (and resume).
// Outside a battle, and over a paused one, the pad plays the menus: the
// D-pad or stick moves the focus between buttons and A presses it. Back is
// the back key everywhere.
union SDL_Event;

namespace KeyboardControls {

// Offer every SDL event; true when it drove a control (the host then leaves
// it alone). Outside a battle no key is taken; pad events always are. The
// first call after the host started SDL's video also starts its
// game-controller support, so pads can be plugged in any time.
bool handleEvent(const SDL_Event& event);

} // namespace KeyboardControls
