// A site of the world map: the timing of a reveal, its hurried form, the
// silent build at once, its place on the road, the building's picture and
// when its button takes clicks.
#include "tests/source/game/map/MapTestFixture.h"

#include "engine/Container.h"
#include "engine/Image.h"
#include "tests/support/game/StandInBuildingRegistry.h"

namespace {

using maptest::MapTest;

class KeypointTest : public MapTest {
protected:
    KeypointTest() { make(); }

    // The button's input is not switched off.
    bool takesClicks(const char* button)
    {
        // A button takes clicks when FLAG_INTERACTIVE is clear in its mask.
        return !(item(button)->getMaskFlags() & engine::Component::FLAG_INTERACTIVE);
    }
    MapKeypoint& site(const char* name = "ch1") { return *map->getKeypoint(name); }
    // Runs the site alone in frames of a twentieth of a second.
    void runSite(MapKeypoint& keypoint, float seconds)
    {
        // The small margin keeps rounding in the float sum from adding an extra frame. With it,
        // 1.95 s runs exactly 39 frames.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            keypoint.update(0.05f);
    }
};

TEST_F(KeypointTest, ARevealTakesFiveSecondsWithItsParticlesFullHalfwayAndTheHaloAfterTwo)
{
    MapKeypoint& keypoint = site();
    // The frames from here run to 2.1 s, 2.5 s, 4.95 s and then 5.05 s. The site is not done until
    // after the 5 s mark.
    keypoint.enterPreBuildDelay();
    runSite(keypoint, 1.95f);
    EXPECT_FLOAT_EQ(item("halo1")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(item("ruin1")->getAlpha(), 1.0f);
    runSite(keypoint, 0.15f);  // 2.1 s
    EXPECT_GT(item("halo1")->getAlpha(), 0.0f);
    EXPECT_LT(item("ruin1")->getAlpha(), 1.0f);
    runSite(keypoint, 0.4f);  // 2.5 s
    EXPECT_NEAR(item("sparks1")->getAlpha(), 1.0f, 1e-4f);
    runSite(keypoint, 2.45f);  // 4.95 s
    EXPECT_FALSE(keypoint.isDone());
    EXPECT_STREQ(keypoint.getStateName(), "Built");
    // At 4.95 s the state is already "Built", with the sparks gone, the halo full and the ruin
    // hidden.
    EXPECT_FLOAT_EQ(item("sparks1")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(item("halo1")->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(item("ruin1")->getAlpha(), 0.0f);
    runSite(keypoint, 0.1f);
    EXPECT_TRUE(keypoint.isDone());
    EXPECT_EQ(played("build"), 1);
}

TEST_F(KeypointTest, WhileThePlayerLeavesTheDelaysShrinkAndTheBuildingRunsTenTimesFaster)
{
    map->setExitRequested(true);
    MapKeypoint& keypoint = site();
    keypoint.enterPreBuildDelay();
    // 0.01 s before, 3 s / 10 building, 0.01 s after.
    for (float t = 0.0f; t < 0.3f; t += 0.01f)
        keypoint.update(0.01f);
    EXPECT_FALSE(keypoint.isDone());
    for (int frame = 0; frame < 4; ++frame)
        keypoint.update(0.01f);
    EXPECT_TRUE(keypoint.isDone());
}

TEST_F(KeypointTest, BuildingAtOnceEndsDoneWithoutSound)
{
    // The name is given in upper case, but site ch1 is still the one that gets built.
    map->buildKeypointNow("CH1");
    EXPECT_TRUE(site().isDone());
    EXPECT_TRUE(app.playedSounds.empty());
    EXPECT_TRUE(map->areSoundsOn());
    EXPECT_FLOAT_EQ(item("ruin1")->getAlpha(), 0.0f);
}

TEST_F(KeypointTest, ThePlaceOnTheRoadIsComputedOnce)
{
    EXPECT_NEAR(site("ch2").getPathParameter(), 0.6f, 1e-5f);
    item("near2")->setPosition(100.0f, 0.0f);
    // Moving the road item after the first call does not change the value, so it is not computed
    // again.
    EXPECT_NEAR(site("ch2").getPathParameter(), 0.6f, 1e-5f);
}

TEST_F(KeypointTest, OnlyABuiltSiteTakesClicksAndOnlyWhenTheClassAllowsIt)
{
    map->setKeypointsSelectable(true);
    // A site still in rubble never takes clicks, even with selection switched on.
    EXPECT_FALSE(takesClicks("sel1"));
    map->buildKeypointNow("ch1");
    map->setKeypointsSelectable(true);
    EXPECT_TRUE(takesClicks("sel1"));
    EXPECT_FALSE(takesClicks("sel2"));
    // The build itself applies the class's "allowbuildingselect" (false here).
    map->buildKeypointNow("ch2");
    EXPECT_FALSE(takesClicks("sel1"));
    // Chapter "l1" is site ch1. Putting it back in rubble leaves only ch2 clickable once selection
    // is on again.
    map->resetChapterKeypoint("l1");
    map->setKeypointsSelectable(true);
    EXPECT_FALSE(takesClicks("sel1"));
    EXPECT_TRUE(takesClicks("sel2"));
}

TEST_F(KeypointTest, ASiteBackInRubbleDropsItsPictureSoTheNextRevealShowsOne)
{
    RefPtr<testsupport::StandInBuildingRegistry> registry = new testsupport::StandInBuildingRegistry;
    RefPtr<testsupport::TestSurface> picture = new testsupport::TestSurface(40, 30);
    registry->recordComponent("l1", picture.get(), "wreath", 40);
    map->setBuildingCompRegistry(registry.get());
    // The registry's chapter stands on the map, with its picture centred.
    EXPECT_EQ(map->getShownKeypoints(), (std::vector<std::string>{"ch1"}));
    auto* group = map->getScreen()->findGroup("site1");
    ASSERT_EQ(group->getChildCount(), 1);
    EXPECT_EQ(site().getBuildingImage()->getSurface(), picture.get());
    ASSERT_NE(picture->getPivot(), nullptr);
    // The pivot is half the picture's width of 40: 20.
    EXPECT_FLOAT_EQ(picture->getPivot()->x, 20.0f);
    EXPECT_EQ(picture->getAlphaMode(), engine::ALPHA_BLEND);

    map->resetChapterKeypoint("l1");
    // Going back to rubble drops the picture from the site's group.
    EXPECT_EQ(group->getChildCount(), 0);
    EXPECT_EQ(site().getBuildingImage(), nullptr);
    site().enterPreBuildDelay();
    // A full reveal of 5.1 s puts a picture back in the group.
    runSite(site(), 5.1f);
    EXPECT_EQ(group->getChildCount(), 1);
}

TEST_F(KeypointTest, BuildingWithAnotherRegistryCopiesItsPictureIntoTheMapsOwn)
{
    RefPtr<testsupport::StandInBuildingRegistry> own = new testsupport::StandInBuildingRegistry;
    RefPtr<testsupport::StandInBuildingRegistry> best = new testsupport::StandInBuildingRegistry;
    RefPtr<testsupport::TestSurface> picture = new testsupport::TestSurface(8, 8);
    best->recordComponent("l2", picture.get(), "gold", 70);
    map->setBuildingCompRegistry(own.get());
    map->buildChapterWithRegistry("l2", best.get());
    EXPECT_TRUE(site("ch2").isDone());
    EXPECT_EQ(site("ch2").getBuildingImage()->getSurface(), picture.get());
    // The map keeps its own registry. The chapter's entry is copied into it from the other
    // registry, with its picture, wreath and points.
    EXPECT_EQ(map->getBuildingCompRegistry(), own.get());
    std::string wreath;
    int points = 0;
    EXPECT_EQ(own->lookup("l2", wreath, points), picture.get());
    EXPECT_EQ(wreath, "gold");
    EXPECT_EQ(points, 70);
}

} // namespace
