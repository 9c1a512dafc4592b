// Endpoint images: one record per pushed look, the top one shown by
// priority, joints between linked endpoints drawn by one side, the clash of
// two ranks with its effect that follows the board's fade, the endpoint
// effect played once, and images without records.
#include "engine/Container.h"
#include "resources/ParticleSystem.h"
#include "tests/levelplay/board/PathFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubPathHost;

namespace {

// Two single-endpoint segments on joined hosts. ea and eb are the endpoint images on the facing
// sides, and each one starts with only the "plain" look's record.
class Endpoints : public PathFixture {
protected:
    // a's side 0 faces b's side 3.
    void SetUp() override
    {
        a = host("a", "0");
        b = host("b", "3");
        StubPathHost::join(a, Direction::up, b);
        // Up is side 0 and down is side 3, which is why the pictures shown are named "plain0" and
        // "plain3".
        ea = segmentOf(a)->getEndpointImage(Direction::up);
        eb = segmentOf(b)->getEndpointImage(Direction::down);
    }
    StubPathHost* a = nullptr;
    StubPathHost* b = nullptr;
    PathEndpointImage* ea = nullptr;
    PathEndpointImage* eb = nullptr;
};

// Pushing the same look twice still leaves two records, "plain" and "preview". One pop then
// removes "preview" entirely and "plain0" shows again.
TEST_F(Endpoints, OneRecordPerLookAndOnePopRemovesIt)
{
    ea->pushImageClass("preview");
    ea->pushImageClass("preview");
    EXPECT_EQ(ea->getRecords().size(), 2u);
    EXPECT_EQ(shown(ea), "preview0");
    ea->popImageClass("preview");
    EXPECT_EQ(ea->getRecords().size(), 1u);
    EXPECT_EQ(shown(ea), "plain0");
}

// "silver" and "preview" have the same priority, so whichever record was pushed last shows;
// popping and pushing again moves a look to the top.
TEST_F(Endpoints, OfEqualPrioritiesTheLaterPushedShows)
{
    ea->pushImageClass("silver");
    ea->pushImageClass("preview");
    EXPECT_EQ(shown(ea), "preview0");
    ea->popImageClass("preview");
    ea->pushImageClass("preview");
    EXPECT_EQ(shown(ea), "preview0");
    ea->popImageClass("silver");
    ea->pushImageClass("silver");
    EXPECT_EQ(shown(ea), "silver0");
}

TEST_F(Endpoints, ALookWithoutAPictureForTheSideMakesNoRecord)
{
    // "sparse" has priority 50 but a picture only for side 1, so nothing is recorded for side 0
    // and "plain" keeps showing.
    addPathLook(theme.get(), "sparse", 50.0f, {1});
    ea->pushImageClass("sparse");
    EXPECT_EQ(ea->getRecords().size(), 1u);
    EXPECT_EQ(shown(ea), "plain0");
}

// "plain" has joint pictures only on sides 0-2. The joint is therefore drawn by a's side 0 and b's
// side 3 draws nothing, yet both report the connection as shown.
TEST_F(Endpoints, LinkedEndpointsOfOneLookShowOneJointDrawnByTheSideThatHasIt)
{
    ea->link(eb);
    EXPECT_EQ(ea->getPartner(), eb);
    EXPECT_EQ(eb->getPartner(), ea);
    EXPECT_EQ(shown(ea), "joint0");
    EXPECT_EQ(shown(eb), "");
    EXPECT_TRUE(ea->isConnectionShown());
    EXPECT_TRUE(eb->isConnectionShown());
    // Asked from the other side, the side with the picture draws it still.
    ea->link(nullptr);
    eb->link(ea);
    EXPECT_EQ(shown(ea), "joint0");
    EXPECT_EQ(shown(eb), "");
}

// Unlinking from b clears the partner on both images, and each goes back to its own top picture.
TEST_F(Endpoints, UnlinkingRestoresBothTopPictures)
{
    ea->link(eb);
    eb->link(nullptr);
    EXPECT_EQ(ea->getPartner(), nullptr);
    EXPECT_EQ(shown(ea), "plain0");
    EXPECT_EQ(shown(eb), "plain3");
    EXPECT_FALSE(ea->isConnectionShown());
    EXPECT_FALSE(eb->isConnectionShown());
}

// "preview" has no compatibility with "silver" or "plain", so the joint comes from the "plain"
// records under both tops. After "preview" is made compatible with "silver" and given a side 0
// joint picture, a refresh still shows a connection.
TEST_F(Endpoints, IncompatibleTopsJoinThroughTheFirstCompatiblePairBelow)
{
    ea->pushImageClass("preview");
    eb->pushImageClass("silver");
    ea->link(eb);
    EXPECT_EQ(shown(ea), "joint0");  // "plain" under both tops
    EXPECT_EQ(shown(eb), "");
    preview->compatibleWith.insert("silver");
    preview->connectionImages[0] = "joint0";
    ea->refresh();
    EXPECT_TRUE(ea->isConnectionShown());
}

TEST_F(Endpoints, NoCompatiblePairShowsBothTops)
{
    // With "plain" popped there is no compatible pair left, so each endpoint shows its own top
    // with its side number.
    ea->popImageClass("plain");
    eb->popImageClass("plain");
    ea->pushImageClass("preview");
    eb->pushImageClass("silver");
    ea->link(eb);
    EXPECT_EQ(shown(ea), "preview0");
    EXPECT_EQ(shown(eb), "silver3");
}

TEST_F(Endpoints, LinkingElsewhereUnlinksTheFormerPartner)
{
    // c is not joined to a; the link alone decides partners. Moving ea to ec frees eb, which shows
    // "plain3" again.
    StubPathHost* c = host("c", "3");
    PathEndpointImage* ec = segmentOf(c)->getEndpointImage(Direction::down);
    ea->link(eb);
    ea->link(ec);
    EXPECT_EQ(eb->getPartner(), nullptr);
    EXPECT_EQ(shown(eb), "plain3");
    EXPECT_EQ(ec->getPartner(), ea);
}

TEST_F(Endpoints, ADyingImageUnlinksItsPartner)
{
    ea->link(eb);
    // Path ID "1" has no side 0, so a's up endpoint image goes and its partner is unlinked.
    segmentOf(a)->setPathID(PathID("1"));
    EXPECT_EQ(eb->getPartner(), nullptr);
    EXPECT_EQ(shown(eb), "plain3");
}

// The hosts are made after the level starts. a's segment gets "preview" (rank 1) and b's gets
// "silver" (rank 2), and their endpoints are linked.
class Clashes : public Endpoints {
protected:
    void SetUp() override
    {
        // A level in play has faded its board in.
        startLevel();
        Endpoints::SetUp();
        segmentOf(a)->pushImageClass("preview", nullptr, nullptr);
        segmentOf(b)->pushImageClass("silver", nullptr, nullptr);
        ea->link(eb);
    }
};

// One update of a's segment marks both images. Each host's report is a pair whose second value is
// true only for the lower rank: (true, true) for a and (true, false) for b.
TEST_F(Clashes, RankOneIsToldItIsLowAgainstTwo)
{
    segmentOf(a)->update(0.01f);
    EXPECT_TRUE(ea->isClashing());
    EXPECT_TRUE(eb->isClashing());
    using Report = std::pair<bool, bool>;
    EXPECT_EQ(a->clashReports, std::vector<Report>{Report(true, true)});
    EXPECT_EQ(b->clashReports, std::vector<Report>{Report(true, false)});
    // Told once, until it changes.
    segmentOf(a)->update(0.01f);
    EXPECT_EQ(a->clashReports.size(), 1u);
    b->unsettled = true;  // no relink
    ea->link(nullptr);
    segmentOf(a)->update(0.01f);
    EXPECT_EQ(a->clashReports.back(), Report(false, false));
}

// "preview" against "preview" has equal ranks. "silver" against "preview" does not clash either
// once b's host is not previewable.
TEST_F(Clashes, EqualRanksOrATurningCellNeverClash)
{
    segmentOf(b)->popImageClass("silver", nullptr);
    segmentOf(b)->pushImageClass("preview", nullptr, nullptr);
    segmentOf(a)->update(0.01f);
    EXPECT_FALSE(ea->isClashing());
    segmentOf(b)->popImageClass("preview", nullptr);
    segmentOf(b)->pushImageClass("silver", nullptr, nullptr);
    b->previewable = false;
    segmentOf(a)->update(0.01f);
    EXPECT_FALSE(ea->isClashing());
}

// The effect goes under the board in "underfx", placed kClashOffset from the endpoint along its up
// direction.
TEST_F(Clashes, TheEffectShowsOnlyWhileTheBoardIsFullyOpaque)
{
    segmentOf(a)->update(0.01f);
    ASSERT_NE(ea->getClashEffect(), nullptr);
    EXPECT_EQ(childrenOf("underfx"), 1);
    EXPECT_EQ(app.spawnedEffects.back(), "clashsparks");
    engine::Component* effect = ea->getClashEffect();
    const engine::Vector2<float> expected =
        ea->getWorldPosition() + Direction::up.toUnitVector() * PathEndpointImage::kClashOffset;
    EXPECT_EQ(effect->getPosition().x, expected.x);
    EXPECT_EQ(effect->getPosition().y, expected.y);

    // A fade below 1 removes the effect at once, and updates do not bring it back until the fade
    // is 1 again.
    level->setBoardFade(0.5f);
    EXPECT_EQ(ea->getClashEffect(), nullptr);
    EXPECT_EQ(childrenOf("underfx"), 0);
    segmentOf(a)->update(0.01f);
    EXPECT_EQ(childrenOf("underfx"), 0);
    level->setBoardFade(1.0f);
    segmentOf(a)->update(0.01f);
    EXPECT_NE(ea->getClashEffect(), nullptr);
    EXPECT_EQ(childrenOf("underfx"), 1);
}

TEST_F(Clashes, ALookWithoutAClashEffectShowsNone)
{
    // The clash effect is taken from ea's own look, "preview"; with its name empty nothing is
    // spawned.
    preview->clashFx.clear();
    segmentOf(a)->update(0.01f);
    EXPECT_EQ(ea->getClashEffect(), nullptr);
    EXPECT_EQ(childrenOf("underfx"), 0);
}

TEST_F(Clashes, WithoutALevelNothingIsTested)
{
    // Without a level the update skips the clash test, so neither images nor hosts hear of a
    // clash.
    gameMgr.level = nullptr;
    segmentOf(a)->update(0.01f);
    EXPECT_FALSE(ea->isClashing());
    EXPECT_TRUE(a->clashReports.empty());
}

// b is unsettled, so ea shows its own picture. The effect is spawned into "fx" on the first update
// and then cleared from the record, so a second update adds nothing.
TEST_F(Endpoints, TheEndpointEffectPlaysOnceAndOnlyWhenThePictureIsShown)
{
    b->unsettled = true;  // no joint yet
    ea->getTopRecord()->endpointEffect = new ParticleSystem;
    segmentOf(a)->update(0.01f);
    segmentOf(a)->update(0.01f);
    EXPECT_EQ(childrenOf("fx"), 1);
    EXPECT_EQ(ea->getTopRecord()->endpointEffect, nullptr);

    // A joint hides the picture: the effect is dropped unplayed.
    eb->getTopRecord()->endpointEffect = new ParticleSystem;
    b->unsettled = false;
    ea->link(eb);
    // Once joined, eb draws no picture, so its effect is cleared from the record without being
    // spawned and "fx" still holds one child.
    segmentOf(b)->update(0.01f);
    EXPECT_EQ(childrenOf("fx"), 1);
    EXPECT_EQ(eb->getTopRecord()->endpointEffect, nullptr);
}

// The burst spawns at the scene item's position moved kEffectOffset along up, which is (5, 7) plus
// that offset.
TEST_F(Endpoints, TheBurstSpawnsTheTopLooksPopEffectWhereTheEndpointIs)
{
    ea->getSceneItem()->setPosition({5.0f, 7.0f});
    ea->burst();
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "endpointburst");
    const engine::Vector2<float> offset = Direction::up.toUnitVector() * PathEndpointImage::kEffectOffset;
    EXPECT_EQ(app.effectsAt[0].position.x, 5.0f + offset.x);
    EXPECT_EQ(app.effectsAt[0].position.y, 7.0f + offset.y);
}

// Nothing in the game pushes a look without a picture for the side, but an
// image left without records must still behave.
TEST_F(Endpoints, AnImageWithoutRecordsShowsAndSpawnsNothing)
{
    // With no records ea shows nothing and has no joint to offer, so eb keeps "plain3". Refresh,
    // clash test and burst all run without spawning anything.
    ea->popImageClass("plain");
    EXPECT_TRUE(ea->getRecords().empty());
    EXPECT_EQ(shown(ea), "");
    ea->link(eb);
    EXPECT_EQ(shown(ea), "");
    EXPECT_EQ(shown(eb), "plain3");
    ea->refresh();
    ea->updateClash();
    ea->burst();
    EXPECT_TRUE(app.effectsAt.empty());
    ea->link(nullptr);
    EXPECT_EQ(shown(eb), "plain3");
}

// Each refresh marks the host's image dirty exactly once.
TEST_F(Endpoints, RefreshingMarksTheHostsImageDirty)
{
    const int before = a->imageDirtyMarks;
    ea->refresh();
    EXPECT_EQ(a->imageDirtyMarks, before + 1);
}

} // namespace
