// What the running game asks of the application's title: take the title
// screen away when play starts, bring the title menu back over a map closed
// without a choice, and return to the title when a game ends. The
// application registers itself as the host while it lives; without one the
// calls find nobody (getTitleHost() is null) and callers skip them.
#pragma once

class ITitleHost {
public:
    // Asks the menu stack to pop the title screen at the next update.
    virtual void popTitleScreen() = 0;
    // The title menu is shown again (the quit request dropped).
    virtual void showTitleMenu() = 0;
    // Slides back to the title and drops the game mode there; with the flag
    // the title opens the high scores.
    virtual void resetToTitle(bool showHighScores) = 0;

protected:
    ~ITitleHost() = default;
};

// The application's title, or null while there is none.
ITitleHost* getTitleHost();
void setTitleHost(ITitleHost* host);
