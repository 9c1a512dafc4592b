// The application object on the headless engine with a small dataset of its
// own: the game scene's menu and effect layers (regions "sky" and "land"),
// the debug manager and the cursor manager, and the class "std" naming
// vendor "V" and game "G". The application is made, not yet configured; its
// loading state gets the fixture's hand-driven loader (not done), so init
// ends in Loading and stays there.
#pragma once

#include "music/BassMusicPlayer.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/MouseCursorMgrClass.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmSceneLayerClass.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/factories/GameFactories.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/ScopedDataSetStack.h"
#include "engine/WindowConfig.h"
#include "source/game/app/LoadingState.h"
#include "source/game/app/TitleState.h"
#include "tests/source/game/factories/app/FakeLoadingThread.h"

#include <string>
#include <vector>

namespace apptest {

class VornhelmAppFixture : public testsupport::HeadlessEngineTest {
protected:
    VornhelmAppFixture()
    {
        registerGameFactories();
        pushFixtureData();

        appClass = new VornhelmAppClass;
        appClass->lowPriorityTargetFps = 10;
        appClass->targetFps = 60;
        appClass->screenDimensions = {800, 600};
        appClass->vendorName = "V";
        appClass->gameKey = "G";
        appClass->gameTitle = "Glimmerock";
        appClass->gameVersion = "1.0";
        appClass->gameBuild = 1;
        appClass->sceneClass = "main";
        appClass->initialDataset = "main";
        app = new VornhelmApp(appClass.get(), nullptr);
        loader = new FakeLoadingThread;
        useFakeLoader(app.get());
    }

    // The application's loading state takes the fixture's loader.
    void useFakeLoader(VornhelmApp* target)
    {
        target->getLoadingState()->makeLoader = [this](const std::string& listName) -> RefPtr<ILoadingThread> {
            loaderListName = listName;
            return RefPtr<ILoadingThread>(loader.get());
        };
    }

    // Straight to the title state, without screens: Loading's throttle and
    // its quit-at-once end.
    void leaveLoading() { app->changeState(app->getTitleState()); }
    ~VornhelmAppFixture() override
    {
        if (app)
            app->shutdown();
        app = nullptr;
        releaseVornhelmDebugManager();
        BassMusicPlayer::destroyInstance();  // drops hooks a test put in
    }

    // The fixture's dataset on the stack (again, after an application
    // emptied the stack at its end).
    void pushFixtureData()
    {
        data = new DataSet("fixture", false);
        stack->push(data.get(), "fixture");
        addScene();
        data->addItem(dataItemKey<VornhelmDebugManagerClass>("std"), new VornhelmDebugManagerClass);
        data->addItem(dataItemKey<MouseCursorMgrClass>("std"), new MouseCursorMgrClass);
    }

    void addScene()
    {
        RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
        const std::vector<std::string> plain = {"fx", "skymenu_under", "skymenu", "skymenupopup",
                                                "menu_under", "menu", "menupopup"};
        const std::vector<std::string> dark = {"darken_sky", "darken_skypopup", "darken", "darkenpopup"};
        sceneClass->appendLayerOrder(
            "fx,skymenu_under,darken_sky,skymenu,darken_skypopup,skymenupopup,menu_under,darken,menu,"
            "darkenpopup,menupopup");
        for (const std::string& name : plain)
            sceneClass->addLayer(name, new VornhelmSceneLayerClass, false);
        for (const std::string& name : dark) {
            RefPtr<VornhelmSceneLayerClass> layer = new VornhelmSceneLayerClass;
            layer->darkenLayer = true;
            layer->darkenOpacity = 0.5f;
            sceneClass->addLayer(name, layer.get(), false);
        }
        sceneClass->addRegion("sky", {0.0f, 0.0f});
        sceneClass->addRegion("land", {0.0f, 600.0f});
        sceneClass->setDefaultRegion("land");
        data->addItem(dataItemKey<VornhelmSceneClass>("main"), sceneClass.get());
    }

    void start()
    {
        engine::WindowConfig config;
        app->configure(config);
        app->init(&engine());
    }

    void frame(float seconds = 0.1f) { engine().emitUpdate(seconds); }

    testsupport::ScopedDataSetStack stack;
    RefPtr<DataSet> data;
    RefPtr<VornhelmAppClass> appClass;
    RefPtr<VornhelmApp> app;
    RefPtr<FakeLoadingThread> loader;
    std::string loaderListName;
};

} // namespace apptest
