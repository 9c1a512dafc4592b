/*
 * Drives the app's loading state. enter shows the loading screen and starts the dataset loader.
 * update polls the loader each frame, showing job text and progress and pacing its pauses; once it
 * is done, update pushes the data, validates it and hands over to createScreens. exit releases the
 * loader and the screen.
 */
#include "source/game/app/LoadingState.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "source/data/DataAccess.h"
#include "source/data/IVornhelmDataSet.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/LoadValidator.h"
#include "source/tools/VornhelmScene.h"
#include "ui/FadeTransition.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"
#include "source/game/RequiredLayoutItems.h"

// The default factory builds the loader for a dataset list name; enter calls it once per entry.
VornhelmApp::LoadingState::LoadingState()
    : makeLoader([](const std::string& listName) { return createDataSetLoader(listName); })
{
}

void VornhelmApp::LoadingState::enter()
{
    owner->setThrottleReason("loading", true);
    initialised_ = false;
    waitedFrame_ = false;

    // The loading screen's files lie loose beside the archive: it shows
    // before the archive's big datasets are read.
    engine::Engine* engine = engine::getEngine();
    // Loose files are forced only when an engine exists and the archive is mounted. The mode is
    // reset right after the screen is built.
    const bool looseOnly = engine && isGameArchiveMounted();
    if (looseOnly)
        engine->setFilesOnly(true);
    screen_ = new GenericScreen(owner->dataClass->loadingScreenLayout, nullptr);
    // When the splash file is absent, 3LogoGrp is shown and 4LogoGrp hidden; a layout lacking
    // either group leaves it alone.
    if (engine && !engine->fileExists(kDistributorSplash)) {
        if (engine::Container* group = screen_->findGroup("3LogoGrp"))
            group->setAlpha(1.0f);
        if (engine::Container* group = screen_->findGroup("4LogoGrp"))
            group->setAlpha(0.0f);
    }
    if (looseOnly)
        engine->setFilesOnly(false);

    screen_->setTransitions(nullptr, new FadeTransition(kHideSeconds));
    screen_->setFlags(engine::Component::FLAG_DELETE_WHEN_FINISHED);
    if (VornhelmScene* scene = owner->getScene())
        if (auto* layer = dynamic_cast<engine::Container*>(scene->getLayer("skymenu")))
            layer->addChild(screen_.get());
    screen_->show();

    const std::string& listName = owner->dataClass->initialDataset;
    // A missing factory or a null loader is fatal, so update can treat a null loader as the state
    // after exit.
    loader_ = makeLoader ? makeLoader(listName) : nullptr;
    if (!loader_)
        engine::fatalError("The dataset list \"%s\" is missing from config/datasets.xml.", listName.c_str());
    loader_->start(kLoaderPriority);
}

void VornhelmApp::LoadingState::exit()
{
    loader_ = nullptr;
    screen_ = nullptr;
    owner->setThrottleReason("loading", false);
}

void VornhelmApp::LoadingState::update(float)
{
    if (!loader_)
        return;
    // The error text names files and may hold anything: never a format.
    const std::string error = loader_->errorText();
    if (!error.empty())
        engine::fatalError("%s", error.c_str());

    if (loader_->isDone()) {
        // Done is handled over two frames. The first only sets the job text and returns, so that
        // text is drawn before the blocking work.
        if (!initialised_) {
            // One more frame is drawn before the long work of building the screens.
            showJob("Initializing Game");
            initialised_ = true;
            return;
        }
        // Taken once, and the state is left before another frame could take it again.
        RefPtr<IVornhelmDataSet> set(loader_->takeDataSet());
        if (!set)
            engine::fatalError("The dataset list \"%s\" gave no data.", owner->dataClass->initialDataset.c_str());
        set->push();
        // Broken data stops here, before the title, not in the middle of play.
        LoadValidator(set->getDataSet(), owner->dataClass->loadingScreenLayout, isGameArchiveMounted()).run();
        if (screen_)
            screen_->hide(false);
        // Leaves this state: nothing of it may be touched afterwards.
        owner->createScreens();
        return;
    }

    const std::string job = loader_->jobName();
    if (!job.empty())
        showJob("Loading " + job);
    if (screen_)
        if (engine::Component* bar = screen_->findComponent(RequiredLayoutItems::kLoadBar))
            bar->setScale(loader_->progress(), 1.0f);
    // A paused loader is resumed on the second paused frame. The first only sets waitedFrame_, so
    // one frame is drawn in between.
    if (loader_->isPaused()) {
        // One frame is drawn between a waiting job and its continuation.
        if (!waitedFrame_) {
            waitedFrame_ = true;
        } else {
            loader_->resume();
            waitedFrame_ = false;
        }
    }
}

void VornhelmApp::LoadingState::showJob(const std::string& text)
{
    if (screen_)
        if (TextItem* item = screen_->findTextItem("job"))
            item->setString(text);
}

void VornhelmApp::LoadingState::onCloseRequested()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->quit(0);
}

bool VornhelmApp::LoadingState::mayUpdate()
{
    // Without a loader this always answers true; otherwise the loader decides.
    return !loader_ || loader_->shouldUpdate();
}

void VornhelmApp::LoadingState::finish()
{
    // Blocks until the loader finishes; without a loader it returns at once.
    if (loader_)
        loader_->waitUntilDone();
}
