// A program on the engine's real entry with the game's data ("baseset", then
// "main") and a small application of its own: the game scene of the data
// class "main" with the land and sky menu stacks, a menu (the kitchen-sink
// layout) faded in on the land stack, and the timed and untimed high-score
// tables restored from the user's store under the application's persist
// root. On request it adds a score and opens the timed table as a pop-up over
// the menu (MenusScript.h has the places, log lines and hand-shake). It runs
// in the data folder; pictures and hand-shakes go to the folder named by
// VH_E2E_OUT, the store to the user folder of VH_HOME.
#include "dxdriver/CreateApplication.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/PersistKey.h"
#include "engine/UpdateContext.h"
#include "source/data/DataAccess.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/factories/GameFactories.h"
#include "source/tools/VornhelmScene.h"
#include "tests/e2e/HeldApplication.h"
#include "tests/e2e/MenusScript.h"
#include "tests/support/ScopedDataSetStack.h"
#include "ui/FadeTransition.h"
#include "ui/HighScoreScreen.h"
#include "ui/MenuStack.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace menus;

class MenusApp : public HeldApplication {
public:
    MenusApp() : HeldApplication("Menus", kSeed, true) {}

    // --- IVornhelmApp ---------------------------------------------------------------
    VornhelmScene* getScene() override { return scene_.get(); }
    bool pushScreen(GenericScreen* screen, bool sky, bool popup, bool newLayer) override
    {
        MenuStack* stack = sky ? sky_.get() : land_.get();
        return stack && stack->push(screen, false, popup, newLayer);
    }
    void requestPopScreen(GenericScreen* screen) override { pendingPops_.insert(screen); }

private:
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
        if (menu_->getName() != kMenuLayout) {
            engine_->quit(5);
            return;
        }
        menu_->setTransitions(new FadeTransition(0.25f), new FadeTransition(0.25f));
        menu_->actionSignal.connect(this, &MenusApp::onMenuAction);
        watch(menu_.get(), "menu");
        pushScreen(menu_.get(), false, false, true);
        engine_->log("READY\n");
    }

    bool buildScene()
    {
        auto* sceneClass = findDataItemAs<VornhelmSceneClass>("main");
        if (!sceneClass)
            return false;
        scene_ = sceneClass->createInstance();
        if (!scene_)
            return false;
        scene_->jumpToRegion("land");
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
        appKey_ = engine_->openRootKey(1, "Glimmerock Tests\\Menus");
        if (!appKey_)
            return false;
        setPersistRoot(kPersistRootApp, appKey_.get());
        for (const char* name : {"timed", "untimed"}) {
            RefPtr<HighScoreScreen> table = restorePersistedRefAs<HighScoreScreen>(std::string(name) + "scores", name);
            if (!table)
                return false;
            table->setTransitions(new FadeTransition(0.25f), new FadeTransition(0.25f));
            table->actionSignal.connect(this, &MenusApp::onTableAction);
            watch(table.get(), name);
            tables_[name] = table;
            logScores(name);
        }
        appKey_->seal();
        return true;
    }

    void releaseContent() override
    {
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

    void logScores(const std::string& name)
    {
        std::string line;
        for (const HighScoreScreen::Row& row : tables_[name]->getRows())
            line += (line.empty() ? " " : ", ") + row.name + " " + std::to_string(row.score);
        engine_->log("SCORES %s:%s\n", name.c_str(), line.c_str());
    }

    void watch(GenericScreen* screen, const std::string& name) { watched_[screen] = {name, screen->getState()}; }

    // Logs each screen that came to rest shown or hidden, and the pop-up
    // darkening once it has faded fully in or out.
    void reportChanges()
    {
        for (auto& [screen, seen] : watched_) {
            const int state = screen->getState();
            if (state == seen.second)
                continue;
            seen.second = state;
            if (state == GenericScreen::STATE_SHOWN)
                engine_->log("SHOWN %s\n", seen.first.c_str());
            else if (state == GenericScreen::STATE_HIDDEN)
                engine_->log("HIDDEN %s\n", seen.first.c_str());
        }
        const VornhelmScene::DarkenLayerState* darken = scene_->getDarkenLayer("darkenpopup");
        if (!darken)
            return;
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
        if (!added_ && files_.has("add")) {
            added_ = true;
            tables_["timed"]->addScore(kNewScore, kNewName);
            logScores("timed");
        }
        if (!opened_ && files_.has("open")) {
            opened_ = true;
            pushScreen(tables_["timed"].get(), false, true, true);
        }
        for (GenericScreen* screen : pendingPops_)
            if (!sky_->remove(screen))
                land_->remove(screen);
        pendingPops_.clear();
        land_->checkRegion();
        sky_->checkRegion();
    }

    void onMenuAction(const std::string& action) { engine_->log("ACTION %s\n", action.c_str()); }

    void onTableAction(const std::string& action)
    {
        engine_->log("TABLE %s\n", action.c_str());
        if (action == "ok")
            for (auto& [name, table] : tables_)
                requestPopScreen(table.get());
    }

    void onUpdate(engine::UpdateContext*) override
    {
        if (!goesOn() || !scene_ || !files_.letGo())
            return;
        if (files_.isRequested()) {
            files_.hold();
            return;
        }
        handleRequests();
        engine::UpdateContext context;
        context.timeStep = kStep;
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
    std::map<std::string, RefPtr<HighScoreScreen>> tables_;
    std::map<GenericScreen*, std::pair<std::string, int>> watched_;  // name, last state
    std::set<GenericScreen*> pendingPops_;
    bool darkened_ = false;
    bool added_ = false;
    bool opened_ = false;
    int frame_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new MenusApp();
}
