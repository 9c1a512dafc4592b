// The common ground of the end-to-end programs: an 800 x 600 window at 30
// frames a second, the hold files, the sound system on the default audio
// device (SDL's dummy driver under the tests), the starter theme (which also
// plays the sounds), the application services with nothing else to do, and the two
// ways out: the test's "quit" file (exit code 0) and a limit of five minutes
// (exit code 3), long enough for a run through both chapters.
#pragma once

#include "engine/Application.h"
#include "engine/sigslot.h"
#include "resources/Theme.h"
#include "source/game/IVornhelmApp.h"
#include "tests/e2e/HoldFiles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace simplesounddx {
class SimpleSoundDX;
}

namespace engine {
class DrawContext;
struct UpdateContext;
}

class HeldApplication : public engine::Application, public IVornhelmApp, public sigslot::HasSlots {
public:
    // The title names the window and the product; the seed starts the
    // random numbers; with logging the engine writes its log.
    HeldApplication(std::string title, uint32_t seed, bool logging = false);
    ~HeldApplication() override;

    void configure(engine::WindowConfig& config) override;
    // Opens the display on loose files, becomes the application, seeds the
    // random numbers, starts the sound system, loads the starter theme, hands updates and draws to
    // onUpdate and onDraw, and then builds the program's own part.
    void init(engine::Engine* engine) override;
    void runScreenSaver(engine::Engine*) override {}
    void showSettings(engine::InstanceHandle, engine::WindowHandle) override {}
    // Lets go of the program's own part, then of the theme, the sound system
    // and the rest.
    void shutdown() override;

    // --- IVornhelmApp ---------------------------------------------------------------
    // The game's theme once its data is loaded (its parents reach the root
    // set's theme), the starter theme before.
    Theme* getTheme() override { return gameTheme_ ? gameTheme_ : theme_.get(); }
    VornhelmScene* getScene() override { return nullptr; }
    void suppressThrottle(bool) override {}
    const std::string& getCompanyName() override { return company_; }
    const std::string& getProductName() override { return product_; }
    bool pushScreen(GenericScreen*, bool, bool, bool) override { return false; }
    void requestPopScreen(GenericScreen*) override {}
    // The theme's effect started in the layer (the scene's "fx" for null),
    // deleting itself once finished; null without a scene or such an effect.
    ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) override;
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override;
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override;
    MessageMap& getMessageMap() override { return messages_; }
    MouseCursorMgr* getMouseCursorMgr() override { return nullptr; }
    // No menu stacks, players, music or high-score tables here: each of
    // these answers as a game without them would.
    bool popScreenNow(GenericScreen*) override { return false; }
    bool isInMenuStacks(GenericScreen*) const override { return false; }
    void clearPendingPops() override {}
    VornhelmUserData* getUserData() override { return nullptr; }
    Theme* getCustomTheme() override { return nullptr; }
    void setMusic(const std::string&) override {}
    void pushMusic(const std::string&) override {}
    void popMusic() override {}
    bool stopMusic() override { return false; }
    std::string formatVersionText() const override { return {}; }
    bool isHighScore(int) override { return false; }
    void addHighScore(const std::string&, int, bool) override {}
    void setPendingHighScore(const PendingHighScore&) override {}
    PendingHighScore getPendingHighScore() override { return {}; }
    bool isTimerTextOn() const override { return false; }

protected:
    // The program's part: built after the theme, released before it.
    virtual void buildContent() = 0;
    virtual void releaseContent() = 0;
    virtual void onUpdate(engine::UpdateContext* context) = 0;
    virtual void onDraw(engine::DrawContext* context) = 0;

    // Quits once the test asks or the time is up; false then.
    bool goesOn();
    // Whether time takes a step this frame: the program goes on, no hold
    // lasts, and of the show's holdCount holds some are still to come.
    bool takesStep(int holdCount) { return goesOn() && files_.letGo() && files_.current() < holdCount; }
    // Loads the named dataset list of the game's data above the stack's top
    // on a loader thread, waiting for it (a minute at most), and pushes it;
    // its theme becomes gameTheme_. False, logged, when it does not load.
    bool loadAndPush(const std::string& name);

    engine::Engine* engine_ = nullptr;
    HoldFiles files_;
    RefPtr<Theme> theme_;
    Theme* gameTheme_ = nullptr;  // the top dataset's, once loaded

private:
    void handleUpdate(engine::UpdateContext* context) { onUpdate(context); }
    void handleDraw(engine::DrawContext* context) { onDraw(context); }

    std::string company_ = "Glimmerock Tests";
    std::string product_;
    uint32_t seed_;
    bool logging_;
    int64_t startTicks_ = 0;
    MessageMap messages_;
    std::unique_ptr<simplesounddx::SimpleSoundDX> sound_;  // null without a device
};
