#pragma once
// STAND-IN for the story-win screen (the credits over the finished story, in an overlay form
// and a normal form), until the issue of the end-of-story screens builds it: the overlay form
// shows nothing and the normal form switches to the main menu at its first frame. The real
// screen replaces this file pair.
#include "engine/layers/CQGScreen.h"

class CStoryWinScreen : public CQGScreen {
public:
    explicit CStoryWinScreen(bool overlay) : m_overlay(overlay) {}

    void Create() override;

    bool m_overlay;
};
