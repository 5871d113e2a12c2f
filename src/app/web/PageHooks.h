#pragma once
// What the page's scripts (its tests) reach of the game the page plays, through Module.ccall:
//   ws_ui_rect(path)  "x y width height" of the object at PATH as laid out on the canvas, in the
//                     canvas's pixels from its top left; "" when it is not on the screen.
//   ws_console(line)  one developer console command (`press PATH`, `active PATH`, ...) and its
//                     answer, as `play --console` gives it.
// The window's loop sets the world when the page starts playing.
namespace ws {

class World;
class Window;

void SetPageWorld(World* world, Window* window);

// Once a frame: tells the page which way the game wants the screen held (a level wants it
// sideways; Module.wantOrientation), with the words, in the player's language, that ask for the
// phone to be turned. True while the page asks (Module.gameHeld): the game waits meanwhile.
bool PageHoldsGame(World& world);

}  // namespace ws
