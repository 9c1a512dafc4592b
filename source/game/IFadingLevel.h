// A level fading out after its end, which keeps itself alive until its fade
// is done (its chapter may already have let it go).
#pragma once

class IFadingLevel {
public:
    // Ends the fade at once: the level stops listening to the engine's
    // update and lets go of itself; the last reference may go here.
    virtual void endFadeNow() = 0;

protected:
    ~IFadingLevel() = default;
};
