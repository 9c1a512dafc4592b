// The game's own world maps, from the built data as loose files and from the
// archive, made through the game layer's registration: both build without a
// warning with every site's pieces in their layouts, the Keeper's clips for
// the marker, the statue of the bonus rounds hidden until a round is won and
// then showing the highest round's rank, the
// road passing each site's point, and a site revealed silently at once.

#include "engine/Component.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmMapClass.h"
#include "source/game/map/MapKeypoint.h"
#include "source/game/map/VornhelmMap.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/source/game/factories/GameContentTest.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MapScreensContent : public datatest::GameContent {};

TEST_P(MapScreensContent, BothMapsBuildWithEverySitesPiecesAndTheKeepersClips)
{
    for (const char* name : {"std", "chapterselect"}) {
        RefPtr<VornhelmMap> map(instantiateWithArgAs<VornhelmMap>(nullptr, dataItemKey<VornhelmMapClass>(name)));
        ASSERT_TRUE(map) << name;
        for (const char* site : {"ch1", "ch2"}) {
            MapKeypoint* keypoint = map->getKeypoint(site);
            ASSERT_NE(keypoint, nullptr) << name << " " << site;
            EXPECT_NE(keypoint->getSelectButton(), nullptr) << name << " " << site;
            EXPECT_NE(keypoint->getPreBuildComponent(), nullptr) << name << " " << site;
            EXPECT_NE(keypoint->getPostAttach(), nullptr) << name << " " << site;
            EXPECT_EQ(keypoint->getFadeInComponents().size(), 1u) << name << " " << site;
            EXPECT_EQ(keypoint->getEffectSystems().size(), 1u) << name << " " << site;
            // The road runs through the site's point.
            const float t = keypoint->getPathParameter();
            const std::string near = std::string(site) + "near";
            const engine::Vector2<float> onRoad = map->getDataClass()->spline->pointAt(t);
            const engine::Vector2<float> point = map->getScreen()->findComponent(near)->getPositionIn(map->getScreen());
            EXPECT_NEAR(onRoad.x, point.x, 8.0f) << name << " " << site;
            EXPECT_NEAR(onRoad.y, point.y, 8.0f) << name << " " << site;
        }
        EXPECT_LT(map->getKeypoint("ch1")->getPathParameter(), map->getKeypoint("ch2")->getPathParameter());
        for (AnimatedImage* marker : {map->getWalkMarker(), map->getJumpMarker(), map->getRevealMarker()}) {
            ASSERT_NE(marker->getAnimationData(), nullptr) << name;
            EXPECT_GT(marker->getAnimationData()->getFrameCount(), 0u) << name;
        }
        // The statue's ranks, one per round (the mask's bit hides an item):
        // none before a round is won, then the highest rank reached alone.
        engine::Component* first = map->getScreen()->findComponent("statue_0");
        engine::Component* second = map->getScreen()->findComponent("statue_1");
        ASSERT_NE(first, nullptr) << name;
        ASSERT_NE(second, nullptr) << name;
        auto hidden = [](engine::Component* item) {
            return (item->getMaskFlags() & engine::Component::FLAG_VISIBLE) != 0;
        };
        EXPECT_TRUE(hidden(first) && hidden(second)) << name;
        map->addBonusLevel("bonus1");
        EXPECT_FALSE(hidden(first)) << name;
        EXPECT_TRUE(hidden(second)) << name;
        map->addBonusLevel("bonus2");
        EXPECT_TRUE(hidden(first)) << name;
        EXPECT_FALSE(hidden(second)) << name;
        EXPECT_NE(map->getScreen()->findTextItem(VornhelmMap::kCompletionText), nullptr) << name;
        EXPECT_NE(map->getScreen()->findComponent("ok"), nullptr) << name;
        map->buildKeypointNow("ch2");
        EXPECT_TRUE(map->getKeypoint("ch2")->isDone()) << name;
        EXPECT_TRUE(app.playedSounds.empty()) << name;
    }
    // Only the chapter select offers the way back to the title.
    RefPtr<VornhelmMap> inGame(instantiateWithArgAs<VornhelmMap>(nullptr, dataItemKey<VornhelmMapClass>("std")));
    RefPtr<VornhelmMap> select(
        instantiateWithArgAs<VornhelmMap>(nullptr, dataItemKey<VornhelmMapClass>("chapterselect")));
    EXPECT_EQ(inGame->getScreen()->findComponent(VornhelmMap::kReturnButton), nullptr);
    EXPECT_NE(select->getScreen()->findComponent(VornhelmMap::kReturnButton), nullptr);
    EXPECT_EQ(testsupport::logProblems(engine().getLog()), "");
}

INSTANTIATE_TEST_SUITE_P(Sources, MapScreensContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
