// A program on the engine's real entry with the game's data ("baseset", then
// "main") and a small application of its own: the game scene of the data
// class "main" with the land and sky menu stacks, an under-menu (the
// kitchen-sink layout) and over it the player choice faded in on the land
// stack, the user list, the timed and untimed high-score tables restored from
// the user's store under the application's persist root, and the debug
// manager of the data class "std". "new" adds players from a fixed list, a
// click on a row chooses one; on request it adds a score and opens the timed
// table as a pop-up (MenusScript.h has the places, log lines and
// hand-shake). It runs in the data folder; pictures and hand-shakes go to the
// folder named by VH_E2E_OUT, the store to the user folder of VH_HOME.
#include "dxdriver/CreateApplication.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/PersistKey.h"
#include "engine/UpdateContext.h"
#include "engine/ListBox.h"
#include "source/data/DataAccess.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/factories/GameFactories.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"
#include "tests/e2e/HeldApplication.h"
#include "tests/e2e/MenusScript.h"
#include "tests/support/ScopedDataSetStack.h"
#include "ui/DebugHud.h"
#include "ui/FadeTransition.h"
#include "ui/GenericUserSelectScreen.h"
#include "source/tools/HighScoreScreen.h"
#include "ui/MenuStack.h"
#include "ui/UserListStore.h"

#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace menus;

// Builds the menus once in buildContent, then each update, unless a picture is being held, acts on
// request files and queued pops, steps the scene by kStep and logs what came to rest. Drawing goes
// through files_ with the same scene, so a held frame and a normal frame are drawn the same way.
class MenusApp : public HeldApplication {
public:
    MenusApp() : HeldApplication("Menus", kSeed, true) {}

    // --- IVornhelmApp ---------------------------------------------------------------
    VornhelmScene* getScene() override { return scene_.get(); }
    bool pushScreen(GenericScreen* screen, bool sky, bool popup, bool newLayer) override
    {
        // A null stack, before buildScene or after releaseContent, makes the push report false
        // instead of failing.
        MenuStack* stack = sky ? sky_.get() : land_.get();
        return stack && stack->push(screen, false, popup, newLayer);
    }
    // The screen is only queued here; handleRequests takes it off its stack before the next scene
    // step, not inside the action handler that asked. The set keeps one entry per screen, so
    // asking twice pops once.
    void requestPopScreen(GenericScreen* screen) override { pendingPops_.insert(screen); }
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        // Logged before forwarding, so the test sees "SOUND <name>" even if the base does nothing
        // audible with it.
        engine_->log("SOUND %s\n", name.c_str());
        return HeldApplication::playSound(name, volume, pitch);
    }
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override
    {
        engine_->log("EFFECT %s\n", name.c_str());
        HeldApplication::spawnEffectAt(name, position);
    }

private:
    // The order matters: factories are registered before any data loads, "baseset" loads before
    // "main", and the menu is pushed before openUsers so the player choice lands over it on the
    // land stack. Every failure quits with 4 or 5 and returns at once, so later steps never run on
    // missing parts and READY is logged only when all of them succeeded.
    void buildContent() override
    {
        registerGameFactories();
        bootstrap_.emplace();
        if (!loadAndPush("baseset") || !loadAndPush("main")) {
            engine_->quit(4);
            return;
        }
        if (!buildScene() || !restoreTables()) {
            engine_->quit(5);
            return;
        }
        menu_ = new GenericScreen(kMenuLayout, theme_.get());
        // A screen whose name is not the layout path counts as not made.
        if (menu_->getName() != kMenuLayout) {
            engine_->quit(5);
            return;
        }
        menu_->setTransitions(new FadeTransition(0.25f), new FadeTransition(0.25f));
        menu_->actionSignal.connect(this, &MenusApp::onMenuAction);
        watch(menu_.get(), "menu");
        land_->push(menu_.get(), true, false, true);
        if (!openUsers()) {
            engine_->quit(5);
            return;
        }
        debugManager_ = instantiateClassAs<VornhelmDebugManager>("std");
        if (!debugManager_) {
            engine_->quit(5);
            return;
        }
        engine_->log("READY\n");
    }

    // The user list of the application class's names and the player choice
    // over the under-menu.
    bool openUsers()
    {
        const auto* appClass = findDataItemAs<VornhelmAppClass>("std");
        if (!appClass || !UserListStore::instance().open(appClass->vendorName, appClass->gameKey))
            return false;
        usersKeyPath_ = appClass->vendorName + "\\" + appClass->gameKey + "\\users";
        users_ = new GenericUserSelectScreen(kUsersLayout, getTheme());
        if (users_->getName() != kUsersLayout)
            return false;
        users_->setup();
        users_->setTransitions(new FadeTransition(0.2f), new FadeTransition(0.2f));
        users_->actionSignal.connect(this, &MenusApp::onUsersAction);
        // Choosing a row chooses the player at once, through onRowSelected.
        users_->getListBox()->selected.connect(this, &MenusApp::onRowSelected);
        watch(users_.get(), "users");
        // USERS and ACTIVE are logged once here, before any action, which is why a fresh run has
        // exactly one of each.
        logUsers();
        logActive();
        pushScreen(users_.get(), false, false, true);
        return true;
    }

    bool buildScene()
    {
        auto* sceneClass = findDataItemAs<VornhelmSceneClass>("main");
        if (!sceneClass)
            return false;
        scene_ = VornhelmScene::create(sceneClass);
        if (!scene_)
            return false;
        scene_->jumpToRegion("land");
        // The scene gets the mouse directly from the engine; the screens on both stacks are
        // reached through it.
        engine_->leftDownSignal.connect(scene_.get(), &engine::Scene::handleLeftDown);
        engine_->leftUpSignal.connect(scene_.get(), &engine::Scene::handleLeftUp);
        engine_->mouseMoveSignal.connect(scene_.get(), &engine::Scene::handleMouseMove);
        land_ = new MenuStack("menu", "menu_under", "darken", "menupopup", "darkenpopup");
        land_->setRegion("land");
        sky_ = new MenuStack("skymenu", "skymenu_under", "darken_sky", "skymenupopup", "darken_skypopup");
        sky_->setRegion("sky");
        return true;
    }

    // The application's persist root in the user's store, and both tables
    // restored under it.
    bool restoreTables()
    {
        // The persist root is registered before the loop because both tables are restored under
        // it.
        appKey_ = engine_->openRootKey(1, "Glimmerock Tests\\Menus");
        if (!appKey_)
            return false;
        setPersistRoot(kPersistRootApp, appKey_.get());
        for (const char* name : {"timed", "untimed"}) {
            // For "timed" the stored item is "timedscores". One missing table fails the whole
            // restore, giving exit code 5.
            RefPtr<HighScoreScreen> table = restorePersistedRefAs<HighScoreScreen>(std::string(name) + "scores", name);
            if (!table)
                return false;
            table->setTransitions(new FadeTransition(0.25f), new FadeTransition(0.25f));
            table->actionSignal.connect(this, &MenusApp::onTableAction);
            watch(table.get(), name);
            // tables_ is an ordered map, so later loops visit "timed" before "untimed".
            tables_[name] = table;
            logScores(name);
        }
        appKey_->seal();
        return true;
    }

    // Drops roughly in reverse of buildContent. The persist root map is cleared before appKey_ is
    // dropped, because the map was given appKey_'s raw pointer. The scene's children are removed
    // before the scene itself, and bootstrap_ goes last.
    void releaseContent() override
    {
        if (debugManager_)
            releaseVornhelmDebugManager();
        debugManager_ = nullptr;
        users_ = nullptr;
        UserListStore::instance().close();
        watched_.clear();
        pendingPops_.clear();
        land_ = nullptr;
        sky_ = nullptr;
        menu_ = nullptr;
        tables_.clear();
        if (scene_)
            scene_->removeAllChildren();
        scene_ = nullptr;
        PersistRootMap::instance().clear();
        appKey_ = nullptr;
        gameTheme_ = nullptr;
        bootstrap_.reset();
    }

    // Rows join as " Orla 20000" then ", Brann 15000", giving "SCORES timed: Orla 20000, Brann
    // 15000". An empty table logs "SCORES timed:".
    void logScores(const std::string& name)
    {
        std::string line;
        for (const HighScoreScreen::Row& row : tables_[name]->getRows())
            line += (line.empty() ? " " : ", ") + row.name + " " + std::to_string(row.score);
        engine_->log("SCORES %s:%s\n", name.c_str(), line.c_str());
    }

    // Same joining as logScores: three users give "USERS: Alys, Bryn, Morwen", none give "USERS:".
    void logUsers()
    {
        std::string line;
        const UserListStore& store = UserListStore::instance();
        for (int i = 0; i < store.getUserCount(); ++i)
            line += (line.empty() ? " " : ", ") + store.getUser(i)->getName();
        engine_->log("USERS:%s\n", line.c_str());
    }

    // The store's own "activeUser" value.
    void logActive()
    {
        // The key is read again each time, so the line shows what the store holds, not the list's
        // selection. A missing key or value logs "ACTIVE:" with no space.
        RefPtr<engine::PersistKey> key(engine_->openRootKey(1, usersKeyPath_));
        const std::string active = key ? key->getString(UserListStore::kActiveUserValue, "") : std::string();
        engine_->log("ACTIVE:%s%s\n", active.empty() ? "" : " ", active.c_str());
    }

    void logButtons()
    {
        std::string line = "BUTTONS";
        for (const char* name : {"new", "delete", "select"}) {
            engine::Component* button = users_->findComponent(name);
            // A missing button counts as off. A present one is on only while its FLAG_INTERACTIVE
            // mask bit is clear.
            const bool on = button && !(button->getMaskFlags() & engine::Component::FLAG_INTERACTIVE);
            line += std::string(" ") + name + (on ? ":on" : ":off");
        }
        engine_->log("%s\n", line.c_str());
    }

    // The current state is recorded here, so reportChanges logs only later changes, not the state
    // the screen started in.
    void watch(GenericScreen* screen, const std::string& name) { watched_[screen] = {name, screen->getState()}; }

    // Logs each screen that came to rest shown or hidden, and the pop-up
    // darkening once it has faded fully in or out.
    void reportChanges()
    {
        // Every state change updates the record, but only arrival at SHOWN or HIDDEN is logged. A
        // fade therefore yields one line however many states it passes through.
        for (auto& [screen, seen] : watched_) {
            const int state = screen->getState();
            if (state == seen.second)
                continue;
            seen.second = state;
            if (state == GenericScreen::STATE_SHOWN) {
                engine_->log("SHOWN %s\n", seen.first.c_str());
                if (screen == users_.get())
                    logButtons();
            }
            else if (state == GenericScreen::STATE_HIDDEN)
                engine_->log("HIDDEN %s\n", seen.first.c_str());
        }
        // hudMode_ starts at 0, so a HUD that starts in mode 0 logs nothing until it changes.
        if (DebugHud* hud = debugManager_ ? debugManager_->getHud() : nullptr) {
            if (hud->getMode() != hudMode_) {
                hudMode_ = hud->getMode();
                engine_->log("HUD %d\n", hudMode_);
            }
        }
        const VornhelmScene::DarkenLayerState* darken = scene_->getDarkenLayer("darkenpopup");
        if (!darken)
            return;
        // darkened_ makes each fade log once: DARKENED when current first reaches opacity, CLEAR
        // when it falls back to 0, nothing in between.
        if (!darkened_ && darken->current >= darken->opacity) {
            darkened_ = true;
            engine_->log("DARKENED\n");
        } else if (darkened_ && darken->current <= 0.0f) {
            darkened_ = false;
            engine_->log("CLEAR\n");
        }
    }

    void handleRequests()
    {
        // added_ and opened_ make each request file act once, although the file stays in the
        // folder.
        if (!added_ && files_.has("add")) {
            added_ = true;
            tables_["timed"]->addScore(kNewScore, kNewName);
            logScores("timed");
        }
        if (!opened_ && files_.has("open")) {
            opened_ = true;
            pushScreen(tables_["timed"].get(), false, true, true);
        }
        // Each queued screen is looked for on the sky stack first, and on the land stack only if
        // the sky stack did not remove it.
        for (GenericScreen* screen : pendingPops_)
            if (!sky_->remove(screen))
                land_->remove(screen);
        pendingPops_.clear();
        land_->checkRegion();
        sky_->checkRegion();
    }

    void onMenuAction(const std::string& action) { engine_->log("ACTION %s\n", action.c_str()); }

    void onUsersAction(const std::string& action)
    {
        engine_->log("ACTION %s\n", action.c_str());
        UserListStore& store = UserListStore::instance();
        // After the three names in kNewUsers are used, "new" falls through to the final return, so
        // it is logged as an action but changes nothing. Other actions, such as userSelectCancel,
        // are likewise only logged.
        if (action == "userSelectNew" && nextUser_ < std::size(kNewUsers)) {
            store.addUser(kNewUsers[nextUser_++]);
        } else if (action == "userSelectDelete") {
            users_->deleteSelected();
        } else if (action == "userSelectDone") {
            users_->selectCurrent();
        } else {
            return;
        }
        // After a change the buttons are refreshed and the list's selection follows the store's
        // current index; then USERS, ACTIVE and BUTTONS are logged in that order.
        users_->refreshButtons();
        users_->getListBox()->setSelectedIndex(store.getCurrentIndex());
        logUsers();
        logActive();
        logButtons();
    }

    void onRowSelected(int)
    {
        // The row index is unused; selectCurrent works from the list's own current row.
        users_->selectCurrent();
        logActive();
    }

    void onTableAction(const std::string& action)
    {
        engine_->log("TABLE %s\n", action.c_str());
        // "ok" queues every table, shown or not, for removal.
        if (action == "ok")
            for (auto& [name, table] : tables_)
                requestPopScreen(table.get());
    }

    void onUpdate(engine::UpdateContext*) override
    {
        // Nothing steps until the scene exists and files_ lets go. A pending hold is taken instead
        // of a step, so scene time stands still while a picture is held.
        if (!goesOn() || !scene_ || !files_.letGo())
            return;
        if (files_.isRequested()) {
            files_.hold();
            return;
        }
        handleRequests();
        engine::UpdateContext context;
        context.timeStep = kStep;
        // Only stepped frames are counted, so the first scene update gets frame number 1, and
        // every step is kStep long whatever the real time.
        context.frameNumber = static_cast<uint64_t>(++frame_);
        context.detailLevel = engine_->getDetailLevel();
        scene_->update(&context);
        reportChanges();
    }

    void onDraw(engine::DrawContext* context) override { files_.drawFrame(engine_, context, scene_.get()); }

    std::optional<testsupport::ScopedRootBootstrap> bootstrap_;
    RefPtr<VornhelmScene> scene_;
    RefPtr<MenuStack> land_;
    RefPtr<MenuStack> sky_;
    RefPtr<engine::PersistKey> appKey_;
    RefPtr<GenericScreen> menu_;
    RefPtr<GenericUserSelectScreen> users_;
    std::string usersKeyPath_;
    // Index of the next name in kNewUsers; it runs from 0 to 3.
    std::size_t nextUser_ = 0;
    VornhelmDebugManager* debugManager_ = nullptr;  // held by the global manager pointer
    // The HUD mode last logged.
    int hudMode_ = 0;
    std::map<std::string, RefPtr<HighScoreScreen>> tables_;
    std::map<GenericScreen*, std::pair<std::string, int>> watched_;  // name, last state
    std::set<GenericScreen*> pendingPops_;
    // Whether DARKENED was logged more recently than CLEAR.
    bool darkened_ = false;
    bool added_ = false;
    bool opened_ = false;
    // Count of scene steps taken; held frames are not counted.
    int frame_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    // Each call makes a new MenusApp with new.
    return new MenusApp();
}
