// Common behaviour added to the state base S of an owner (a StaticState-
// derived base that may append operations of its own). Each template keeps
// S's operations and appends its own; concrete states derive from an
// instance and override what they need.
//
//   LayoutState<S>       shows a screen layout, notices when it has faded in,
//                        reacts to its actions and ends through a short
//                        time-out after it closes.
//   RegionChangeState<S> slides the scene's camera to a region and is told
//                        when a slide arrives.
//   DelayState<S>        waits a delay, then calls done in every update until
//                        the state is left (each concrete state resets
//                        elapsed and sets its delay in its own enter).
//   StaticSubState<S>    runs inside another state of the same owner and
//                        knows that parent.
#pragma once

#include "engine/Component.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/game/IVornhelmApp.h"
#include "source/tools/VornhelmScene.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"
#include "ui/GenericScreen.h"

#include <algorithm>
#include <string>

template <class S>
class LayoutState : public S, public sigslot::HasSlots {
public:
    // Not armed.
    static constexpr float kNoTimeOut = -100.0f;
    static constexpr float kHideSeconds = 0.5f;

    // "ok" closes the layout; other actions do nothing here.
    virtual void onAction(const std::string& action)
    {
        if (action == "ok")
            close();
    }
    // Runs once, the close delay after the layout closed (or was empty).
    virtual void onDone() = 0;
    virtual void onFadedIn() {}
    // Asks the application to pop the screen, which then deletes itself once
    // hidden, and arms the time-out to onDone.
    virtual void close()
    {
        timeOut = closeDelay;
        if (!screen)
            return;
        screen->setFlags(engine::Component::FLAG_DELETE_WHEN_FINISHED);
        if (IVornhelmApp* app = getVornhelmApp())
            app->requestPopScreen(screen.get());
    }

    // Shows a layout with the application's theme on the sky or land menu
    // stack; an empty file ends the state after the close delay, as does a
    // screen the stack refuses.
    void showLayout(const std::string& file, float delay, float fadeInSeconds, bool sky, bool popup,
                    bool newInputLayer)
    {
        screen = nullptr;
        closeDelay = delay;
        fadedIn = false;
        done = false;
        timeOut = kNoTimeOut;
        if (file.empty()) {
            timeOut = closeDelay;
            return;
        }
        IVornhelmApp* app = getVornhelmApp();
        screen = new GenericScreen(file, app ? app->getTheme() : nullptr);
        screen->setTransitions(new FadeTransition(fadeInSeconds), new FadeOutTransition(kHideSeconds));
        screen->actionSignal.connect(this, &LayoutState::onAction);
        if (!app || !app->pushScreen(screen.get(), sky, popup, newInputLayer))
            timeOut = closeDelay;
    }

    void update(float seconds) override
    {
        if (!fadedIn && screen && screen->getAlpha() > 0.99f) {
            fadedIn = true;
            onFadedIn();
            return;
        }
        if (timeOut >= 0.0f) {
            timeOut -= seconds;
            if (timeOut < 0.0f && !done) {
                done = true;
                onDone();
            }
        }
    }

    // Leaving while the layout is still up (the time-out never armed, or
    // still counting) takes it down at once: it leaves its menu stack, which
    // would otherwise keep it and its input layer for good, its contents go
    // and the scene deletes it. After onDone the popped screen is left to
    // its own hide. The state lets go of the screen either way.
    void exit() override
    {
        if (screen && !timedOut()) {
            if (IVornhelmApp* app = getVornhelmApp())
                app->popScreenNow(screen.get());
            screen->removeAllChildren();
            screen->setFlags(engine::Component::FLAG_DELETE_PENDING);
        }
        screen = nullptr;
    }

    // The time-out has run out (onDone is due or done).
    bool timedOut() const { return timeOut > kNoTimeOut && timeOut < 0.0f; }

    bool fadedIn = false;
    bool done = false;
    float closeDelay = 0.1f;
    float timeOut = kNoTimeOut;
    RefPtr<GenericScreen> screen;
};

template <class S>
class RegionChangeState : public S, public sigslot::HasSlots {
public:
    // Called at the next arrival of any slide after slideToRegion.
    virtual void onRegionReached() = 0;

    void slideToRegion(const std::string& region)
    {
        IVornhelmApp* app = getVornhelmApp();
        VornhelmScene* scene = app ? app->getScene() : nullptr;
        if (!scene)
            return;
        scene->regionChanged.connect(this, &RegionChangeState::onRegionSignal);
        scene->slideToRegion(1.0f, region);
    }

private:
    void onRegionSignal(const std::string&, const std::string&)
    {
        if (IVornhelmApp* app = getVornhelmApp())
            if (VornhelmScene* scene = app->getScene())
                scene->regionChanged.disconnect(this);
        onRegionReached();
    }
};

template <class S>
class DelayState : public S, public sigslot::HasSlots {
public:
    virtual void done() = 0;

    void update(float seconds) override
    {
        elapsed = std::min(elapsed + seconds, delay);
        if (delay <= elapsed)
            done();
    }

    float delay = 0.1f;
    float elapsed = 0.0f;
};

template <class S>
class StaticSubState : public S {
public:
    virtual void setParent(S* state) { parent = state; }

    S* parent = nullptr;  // not counted
};
