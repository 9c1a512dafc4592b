// The application's loading state over a hand-driven loader: the progress
// screen, the job and the bar, a paused job, a job that holds the world, the
// frame of "Initializing Game", the logo groups, closing and shutting down
// while loading, and the loader's errors.

#include "engine/Container.h"
#include "source/game/app/LoadingState.h"
#include "source/tools/VornhelmScene.h"
#include "tests/source/game/factories/app/VornhelmAppFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture's own loading screen, written under the temporary folder and named by the
// application class, so every test reads this layout and not the game's.
constexpr const char* kLayout = "config/screens/menus/loading.xml";

class LoadingStateTest : public apptest::VornhelmAppFixture {
protected:
    LoadingStateTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        // Each value here is read back by a test: the job text starts as "Loading", the loadbar's
        // x scale shows the progress, and the logo groups' opacities 0.2 and 0.7 are what stays
        // when the distributor splash is present.
        dir.write(kLayout,
                  "<screen name=\"loading\" screenSize=\"800, 600\">"
                  "<group name=\"3LogoGrp\" opacity=\"0.2\"><rect name=\"a\" bounds=\"0, 0, 10, 10\"/></group>"
                  "<group name=\"4LogoGrp\" opacity=\"0.7\"><rect name=\"b\" bounds=\"0, 0, 10, 10\"/></group>"
                  "<rect name=\"loadbar\" bounds=\"0, 0, 400, 20\" color=\"217, 160, 43\"/>"
                  "<text name=\"job\" string=\"Loading\" font=\"fonts/ui.xml\"/>"
                  "</screen>");
        // Set before any start(), since the loading state builds its screen from this path when
        // the application initialises.
        appClass->loadingScreenLayout = kLayout;
    }

    // Each helper goes through the application's current loading state; once loading is left its
    // screen is null, so job() and bar() hold only while loading.
    VornhelmApp::LoadingState* loading() const { return app->getLoadingState(); }
    GenericScreen* screen() const { return loading()->getScreen(); }
    std::string job() const { return screen()->findTextItem("job")->getString(); }
    engine::Component* bar() const { return screen()->findComponent("loadbar"); }

    testsupport::TempDir dir;
};

// "-log" is parsed before start() so that the change of state is written to the log and can be
// checked.
TEST_F(LoadingStateTest, InitEndsInLoadingShowingTheScreenAndStartingTheListAboveNormal)
{
    engine().getCmdLineParser()->parse("-log");
    start();
    EXPECT_EQ(app->getCurrentState(), loading());
    EXPECT_TRUE(engine().logContains("STATE app: Loading\n"));
    EXPECT_EQ(loaderListName, "main");
    EXPECT_EQ(loader->starts, 1);
    EXPECT_EQ(loader->startPriority, 0);
    EXPECT_EQ(engine().getTargetFps(), 10) << "loading throttles";
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getParent(), app->getScene()->getLayer("skymenu")) << "straight into the layer, no stack";
    EXPECT_FALSE(app->isInMenuStacks(screen()));
    EXPECT_TRUE(screen()->getOwnFlags() & engine::Component::FLAG_DELETE_WHEN_FINISHED);
    EXPECT_EQ(screen()->getShowTransition(), nullptr) << "shown at once";
    EXPECT_NE(screen()->getHideTransition(), nullptr);
}

// The text is "Loading " followed by the job name; the bar follows progress on x only, so 0.25 and
// then 0.5 give x scales of 0.25 and 0.5 with y at 1.
TEST_F(LoadingStateTest, TheJobAndTheBarFollowTheLoader)
{
    start();
    loader->job = "Cells";
    loader->progressValue = 0.25f;
    frame();
    EXPECT_EQ(job(), "Loading Cells");
    EXPECT_FLOAT_EQ(bar()->getScale().x, 0.25f);
    EXPECT_FLOAT_EQ(bar()->getScale().y, 1.0f);

    loader->job = "";
    loader->progressValue = 0.5f;
    frame();
    EXPECT_EQ(job(), "Loading Cells") << "an empty job name leaves the text";
    EXPECT_FLOAT_EQ(bar()->getScale().x, 0.5f);
}

// Resumes go 0, 1, 1: the frame that finds the job paused is drawn without a resume, the next
// resumes it, and a second pause again takes two frames to reach 2.
TEST_F(LoadingStateTest, APausedJobGoesOnAfterOneDrawnFrame)
{
    start();
    loader->paused = true;
    frame();
    EXPECT_EQ(loader->resumes, 0) << "this frame is drawn first";
    frame();
    EXPECT_EQ(loader->resumes, 1);
    frame();
    EXPECT_EQ(loader->resumes, 1) << "resumed: nothing waits";
    loader->paused = true;
    frame();
    frame();
    EXPECT_EQ(loader->resumes, 2);
}

// While the loader may not update, the scene stays disabled and the job text keeps its old value;
// the next frame that may update enables the scene and shows the job.
TEST_F(LoadingStateTest, AJobThatHoldsTheMainThreadPausesTheWorld)
{
    start();
    loader->mayUpdate = false;
    loader->job = "Board";
    frame();
    EXPECT_FALSE(app->getScene()->enabled);
    EXPECT_EQ(job(), "Loading") << "the state itself waits";

    loader->mayUpdate = true;
    frame();
    EXPECT_TRUE(app->getScene()->enabled);
    EXPECT_EQ(job(), "Loading Board");
}

// A finished loader costs one more frame that only shows the text, so the title screen does not
// exist yet.
TEST_F(LoadingStateTest, TheFirstUpdateAfterTheLoadOnlyShowsInitializingGame)
{
    start();
    loader->done = true;
    frame();
    EXPECT_EQ(job(), "Initializing Game");
    EXPECT_EQ(app->getCurrentState(), loading());
    EXPECT_EQ(app->getTitleScreen(), nullptr) << "the screens come with the next update";
}

// Without the splash file, the three-logo group is forced to alpha 1 and the four-logo group to 0.
// With it, the layout's own opacities stand. The false case runs first, because the splash file,
// once written, stays for the rest of the loop.
TEST_F(LoadingStateTest, WithoutTheDistributorSplashTheThreeLogoGroupShows)
{
    struct Case {
        bool splash;
        float three;
        float four;
    };
    for (const Case c : {Case{false, 1.0f, 0.0f}, Case{true, 0.2f, 0.7f}}) {
        SCOPED_TRACE(c.splash);
        if (c.splash)
            dir.write(VornhelmApp::LoadingState::kDistributorSplash, "png");
        RefPtr<VornhelmApp> fresh = new VornhelmApp(appClass.get(), nullptr);
        useFakeLoader(fresh.get());
        fresh->init(&engine());
        GenericScreen* shown = fresh->getLoadingState()->getScreen();
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->findGroup("3LogoGrp")->getAlpha(), c.three);
        EXPECT_FLOAT_EQ(shown->findGroup("4LogoGrp")->getAlpha(), c.four);
        fresh->shutdown();
        fresh = nullptr;
        // The fixture data is pushed again so that the next case's fresh application starts on it.
        pushFixtureData();
    }
}

// Closing quits at once with exit code 0 and asks for no quit dialog.
TEST_F(LoadingStateTest, ClosingTheWindowWhileLoadingQuitsAtOnce)
{
    start();
    engine().closeRequestSignal.emit();
    EXPECT_TRUE(engine().hasQuit());
    EXPECT_EQ(engine().getExitCode(), 0);
    EXPECT_FALSE(app->isQuitRequested()) << "no dialog is asked for";
}

TEST_F(LoadingStateTest, ShutdownWaitsForTheLoader)
{
    start();
    app->shutdown();
    EXPECT_EQ(loader->waits, 1);
    app = nullptr;
}

TEST_F(LoadingStateTest, LoaderErrorTextIsNotReadAsAFormat)
{
    start();
    loader->error = "config/data/bad%s%n.xml: broken";
    // The error comes out unchanged, with "%s%n" intact.
    EXPECT_EQ(testsupport::errorOf([this] { frame(); }), "config/data/bad%s%n.xml: broken");
}

TEST_F(LoadingStateTest, AListMissingFromTheDataIsAClearError)
{
    // A loader factory that returns null stands for a dataset list the data lacks.
    app->getLoadingState()->makeLoader = [](const std::string&) { return RefPtr<ILoadingThread>(); };
    const std::string error = testsupport::errorOf([this] { start(); });
    EXPECT_NE(error.find("The dataset list \"main\" is missing"), std::string::npos) << error;
}

// Leaving loading sets the frame rate back to 60 from the throttled 10 and drops both the loader
// and the screen.
TEST_F(LoadingStateTest, LeavingLoadingLiftsItsThrottle)
{
    start();
    leaveLoading();
    EXPECT_EQ(engine().getTargetFps(), 60);
    EXPECT_EQ(app->getLoadingState()->getLoader(), nullptr);
    EXPECT_EQ(app->getLoadingState()->getScreen(), nullptr);
}

} // namespace
