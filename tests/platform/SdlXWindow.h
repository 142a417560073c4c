#pragma once
// The X window under an SDL window, apart from the tests that declare X's types themselves
// (SDL's system header brings in X's own, whose macros clash with theirs).
struct SDL_Window;

// 0 when SDL cannot tell (not on X).
unsigned long XWindowOf(SDL_Window* window);
