// What the options screen asks of the application: whether the sound engine
// started (sound and music are then available), the sound and music
// switches, the display's full-screen switch, the credits book and the
// current player's data.
#pragma once

class VornhelmUserData;

class IOptionScreenHost {
public:
    virtual bool isSoundAvailable() = 0;
    virtual bool isMusicAvailable() = 0;
    virtual void setSoundEnabled(bool on) = 0;
    virtual void setMusicEnabled(bool on) = 0;
    // Switches the display to that state and stores the state it reached as
    // the full-screen option.
    virtual void syncFullScreen(bool fullScreen) = 0;
    // Pushes the credits book.
    virtual void openCredits() = 0;
    // The current player's data; null while there is no current player.
    virtual VornhelmUserData* getUserData() = 0;

protected:
    ~IOptionScreenHost() = default;
};
