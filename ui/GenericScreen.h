// A screen layout that the application, the menu stacks and the game show and
// hide: a show and a hide transition, a delay before either starts, a
// six-state show/hide machine driven by its update, and modal input through
// the scene's input stack.
#pragma once

#include "engine/RefPtr.h"
#include "ui/ScreenLayout.h"
#include "ui/Transition.h"

#include <string>

class Theme;

class GenericScreen : public ScreenLayout {
public:
    enum State {
        STATE_NEW = 0,         // never shown
        STATE_HIDDEN = 1,
        STATE_SHOW_DELAY = 2,
        STATE_SHOWING = 3,
        STATE_SHOWN = 4,
        STATE_HIDE_DELAY = 5,
        STATE_HIDING = 6,
    };

    GenericScreen();
    // Loads the layout file with the theme (the screen is named after it).
    GenericScreen(const std::string& path, Theme* theme);
    // Leaves the scene's input structures and lets go of both transitions,
    // which no longer point at the screen.
    ~GenericScreen() override;

    std::string getClassName() const override;
    // True exactly while hidden.
    bool isFinished() override;
    // Input goes on only for a modal screen that is not in a transition
    // (never shown, or shown); off always works.
    void setInteractive(bool on) override;
    // The show/hide machine, then the layout's own update.
    void update(engine::UpdateContext* context) override;

    // Either may be null (the screen then shows or hides at once after its
    // delay); the old ones are detached from the screen.
    virtual void setTransitions(Transition* show, Transition* hide);
    virtual void setDelay(float seconds);
    // The show transition at progress 0 on the screen, input off.
    virtual void prepareShow();
    // Starts showing from any state (after the delay).
    virtual void show();
    // Starts hiding; keepInput leaves the screen in the scene's input layers.
    virtual void hide(bool keepInput);
    // False while a delay or a transition runs.
    virtual bool isIdle() const;
    virtual int getState() const;
    virtual float getShowDuration() const;
    virtual float getHideDuration() const;
    // Modal screens own a place in the scene's input stack: always (input at
    // all times), else a new input layer when asked, then the top layer.
    // Not modal, or release, gives the place up. Input follows the flag.
    virtual void setModal(bool modal, bool newLayer, bool always, bool release);

    // Hides (or shows again) a named element through its mask; the element
    // or null when the layout has none of that name.
    engine::Component* hideElement(const std::string& name);
    engine::Component* showElement(const std::string& name);

    bool isModal() const { return modal_; }
    float getDelay() const { return delay_; }
    Transition* getShowTransition() const { return showTransition_.get(); }
    Transition* getHideTransition() const { return hideTransition_.get(); }

private:
    void init();
    void setShownFlags();
    // Takes the screen out of the scene's input layers and always-input set.
    void leaveInputStack();
    static void detach(Transition* transition, GenericScreen* from);

    int state_ = STATE_NEW;
    RefPtr<Transition> hideTransition_;
    RefPtr<Transition> showTransition_;
    float delay_ = 0.0f;
    float delayRemaining_ = 0.0f;
    bool modal_ = false;
};
