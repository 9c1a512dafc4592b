// The application's first state: a progress screen while the game's main
// dataset loads on a loader thread. Once the loader is done it shows
// "Initializing Game" for one frame, then pushes the loaded set and lets the
// application build the title's screens.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/ILoadingThread.h"
#include "source/game/app/VornhelmApp.h"

#include <functional>
#include <string>

class GenericScreen;

class VornhelmApp::LoadingState : public VornhelmApp::AppState {
public:
    // Without it the loading layout shows the three-logo group.
    static constexpr const char* kDistributorSplash = "splash/distributor.png";
    static constexpr float kHideSeconds = 1.0f;
    // Priority 0: one step above normal.
    static constexpr int kLoaderPriority = 0;
    using LoaderMaker = std::function<RefPtr<ILoadingThread>(const std::string& listName)>;

    LoadingState();

    void enter() override;
    void exit() override;
    void update(float seconds) override;
    // Closing the window while loading quits at once.
    void onCloseRequested() override;
    // False while the loader runs a job that holds the main thread's world.
    bool mayUpdate() override;
    void finish() override;
    const char* name() const override { return "Loading"; }

    GenericScreen* getScreen() const { return screen_.get(); }
    ILoadingThread* getLoader() const { return loader_.get(); }

    // Makes the loader of a dataset list (createDataSetLoader).
    LoaderMaker makeLoader;

private:
    void showJob(const std::string& text);

    bool initialised_ = false;
    bool waitedFrame_ = false;
    RefPtr<GenericScreen> screen_;
    RefPtr<ILoadingThread> loader_;
};
