// The path kinds on stub hosts: the path class's factory by its exact
// "type", the energiser's four passes over its network (with the cut-off,
// deactivated and own-endpoint cases), and the combo that opens only when
// every side is lit at one rank and announces its lit sides.
#include "source/data/PathClass.h"
#include "source/game/board/CComboPath.h"
#include "source/game/board/CEnergizingPath.h"
#include "source/game/board/CNormalPath.h"
#include "tests/levelplay/board/PathFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubPathHost;

namespace {

// Adds two more path classes in the "plain" look: an energiser with a fixed rank of 1, and a
// combo.
class PathKinds : public PathFixture {
protected:
    PathKinds()
    {
        energizerClass->type = "energizer";
        energizerClass->pathImageClass = "plain";
        energizerClass->constEnergizeRank = 1;
        comboClass->type = "combo";
        comboClass->pathImageClass = "plain";
    }
    // Both casts give null when the host carries a segment of another kind.
    CEnergizingPath* energiserOf(StubPathHost* h) { return dynamic_cast<CEnergizingPath*>(h->carried.get()); }
    CComboPath* comboOf(StubPathHost* h) { return dynamic_cast<CComboPath*>(h->carried.get()); }
    // The level's four passes over the energisers given.
    static void recompute(const std::vector<CEnergizingPath*>& energisers)
    {
        // Each pass runs over every energiser before the next pass starts. finishAgainst()
        // therefore sees the set that all of them collected.
        PathSegmentSet shared;
        for (CEnergizingPath* e : energisers)
            e->undo();
        for (CEnergizingPath* e : energisers)
            e->rewalk();
        for (CEnergizingPath* e : energisers)
            e->collectInto(shared);
        for (CEnergizingPath* e : energisers)
            e->finishAgainst(shared);
    }
    // An energiser at the bottom of a column of two "03" segments.
    void column()
    {
        // The energiser has an endpoint only on side 0. Each "03" segment takes energy in through
        // side 3 and passes it on through side 0, up the column.
        source = hostOf(energizerClass.get(), "e", "0");
        first = host("n1", "03");
        second = host("n2", "03");
        StubPathHost::join(source, Direction::up, first);
        StubPathHost::join(first, Direction::up, second);
    }

    RefPtr<PathClass> energizerClass = new PathClass;
    RefPtr<PathClass> comboClass = new PathClass;
    StubPathHost* source = nullptr;
    StubPathHost* first = nullptr;
    StubPathHost* second = nullptr;
};

TEST_F(PathKinds, TheTypeWordPicksTheKindExactly)
{
    // Only the exact lower-case words pick a kind. A capital letter, a trailing space or an empty
    // type leaves got as "".
    const struct {
        const char* type;
        const char* kind;  // "" for no segment
    } rows[] = {{"normal", "normal"}, {"energizer", "energizer"}, {"combo", "combo"},
                {"Combo", ""},        {"combo ", ""},             {"", ""}};
    for (const auto& row : rows) {
        RefPtr<PathClass> kind = new PathClass;
        kind->type = row.type;
        kind->pathImageClass = "plain";
        // When createInstance() makes nothing, every cast fails and the row expects "".
        RefPtr<AbstractClassInstance> made = kind->createInstance();
        std::string got;
        if (dynamic_cast<CNormalPath*>(made.get()))
            got = "normal";
        else if (dynamic_cast<CEnergizingPath*>(made.get()))
            got = "energizer";
        else if (dynamic_cast<CComboPath*>(made.get()))
            got = "combo";
        EXPECT_EQ(got, row.kind) << "\"" << row.type << "\"";
    }
}

// After one recomputation both reached segments carry "preview": colour "gold", "preview3" on
// their down sides, and "preview0" on the energiser's own side. The energiser holds three segments
// and reports its rank of 1.
TEST_F(PathKinds, AnEnergiserFloodsItsNetworkAndShowsAPreviewClassOnItself)
{
    column();
    recompute({energiserOf(source)});
    for (StubPathHost* h : {first, second}) {
        EXPECT_TRUE(segmentOf(h)->isEnergized()) << h->getDebugName();
        EXPECT_EQ(h->energizeColour, "gold") << h->getDebugName();
        EXPECT_EQ(shown(segmentOf(h)->getEndpointImage(Direction::down)), "preview3") << h->getDebugName();
    }
    EXPECT_EQ(shown(segmentOf(source)->getEndpointImage(Direction::up)), "preview0");
    EXPECT_EQ(energiserOf(source)->getEnergized().size(), 3u);
    EXPECT_EQ(segmentOf(source)->getEnergizeRank(), 1);
}

TEST_F(PathKinds, AnEnergiserClassThatIsNoPreviewStaysOffItsOwnEndpoints)
{
    // "glow" has the preview's colour and rank, but as the energising class it is not shown on the
    // energiser's own endpoint, which keeps "plain0".
    PathImageClass* glow = addPathLook(theme.get(), "glow", 10.0f);
    glow->energizeColour = "gold";
    glow->energizeRank = 1;
    energizerClass->attributes.set("energizingpathimageclass", "glow");
    column();
    recompute({energiserOf(source)});
    EXPECT_EQ(shown(segmentOf(source)->getEndpointImage(Direction::up)), "plain0");
    EXPECT_EQ(shown(segmentOf(second)->getEndpointImage(Direction::up)), "glow0");
    EXPECT_TRUE(segmentOf(second)->isEnergized());
}

TEST_F(PathKinds, ACutNetworkLosesTheClassAndTheEnergyAtTheNextRecomputation)
{
    column();
    recompute({energiserOf(source)});
    // Blocking first's up side cuts second off. The next recomputation keeps first energised but
    // takes second's energy, colour and picture back to plain.
    segmentOf(first)->setSideUnblocked(Direction::up, false);
    recompute({energiserOf(source)});
    EXPECT_TRUE(segmentOf(first)->isEnergized());
    EXPECT_FALSE(segmentOf(second)->isEnergized());
    EXPECT_EQ(second->energizeColour, "");
    EXPECT_EQ(shown(segmentOf(second)->getEndpointImage(Direction::down)), "plain3");
}

TEST_F(PathKinds, ASwitchedOffEnergiserTakesItsClassFromTheNetwork)
{
    column();
    recompute({energiserOf(source)});
    // Switching the energiser off empties its set and takes the energy from both segments at once,
    // with no recomputation.
    segmentOf(source)->setActive(false);
    EXPECT_TRUE(energiserOf(source)->getEnergized().empty());
    for (StubPathHost* h : {first, second})
        EXPECT_FALSE(segmentOf(h)->isEnergized()) << h->getDebugName();
}

// A reached segment that switches off (its cell turns, falls or pops) loses
// the class at once and leaves the energiser's sets: the next passes never
// touch it, even when it is gone by then.
TEST_F(PathKinds, ADeactivatedSegmentLeavesTheEnergiserBeforeItCanBeFreed)
{
    column();
    recompute({energiserOf(source)});
    // Second loses the class as soon as it switches off and leaves the energiser's set. It can
    // then be unhooked and dropped, and the recomputation counts only the two that are left.
    segmentOf(second)->setActive(false);
    EXPECT_FALSE(segmentOf(second)->isEnergized());
    EXPECT_EQ(shown(segmentOf(second)->getEndpointImage(Direction::down)), "plain3");
    EXPECT_EQ(energiserOf(source)->getEnergized().count(segmentOf(second)), 0u);
    first->setNeighbour(Direction::up, nullptr);
    second->carry(nullptr);
    recompute({energiserOf(source)});
    EXPECT_EQ(energiserOf(source)->getEnergized().size(), 2u);
}

// Switched off, an energiser lets go of everything it reached: a segment
// freed while it is off is never touched when it comes back.
TEST_F(PathKinds, ASwitchedOffEnergiserForgetsTheSegmentsItReached)
{
    column();
    recompute({energiserOf(source)});
    // While the energiser is off, second is unhooked and dropped. Back on, it reaches two
    // segments, and deactivating first drops that count to one.
    segmentOf(source)->setActive(false);
    first->setNeighbour(Direction::up, nullptr);
    second->carry(nullptr);
    segmentOf(source)->setActive(true);
    recompute({energiserOf(source)});
    EXPECT_EQ(energiserOf(source)->getEnergized().size(), 2u);
    segmentOf(first)->setActive(false);
    EXPECT_EQ(energiserOf(source)->getEnergized().size(), 1u);
}

// Combo hosts ringed by "normal" neighbours, with energy pushed onto the combo side by side.
class Combos : public PathKinds {
protected:
    // A combo with endpoints on the sides given and a "normal" neighbour
    // facing each of them.
    void around(const std::string& sides)
    {
        combo = hostOf(comboClass.get(), "c", sides);
        for (char side : sides) {
            // The side character is a digit. Side '0' is up, so its neighbour gets path ID "3" and
            // faces the combo across that join.
            const Direction d = Direction::fromSide(side - '0');
            StubPathHost* n = host(std::string("n") + side, std::string(1, d.opposite().digit()));
            StubPathHost::join(combo, d, n);
            neighbours.push_back(n);
        }
    }
    // Energy of the look through the neighbour (the energiser is its own).
    void light(int index, const std::string& look)
    {
        comboOf(combo)->pushImageClass(look, segmentOf(neighbours[index]), segmentOf(neighbours[index]));
    }
    StubPathHost* combo = nullptr;
    std::vector<StubPathHost*> neighbours;
};

// With sides 0, 2 and 4, two "preview" sides do not open it. Each lit side sets an image condition
// "comboendpoint<side>_<colour>", so side 4 has none yet. The third side opens it.
TEST_F(Combos, OpenOnlyWhenEverySideIsLitAtOneRank)
{
    around("024");
    CComboPath* c = comboOf(combo);
    light(0, "preview");
    light(1, "preview");
    EXPECT_FALSE(c->passesEnergy());
    EXPECT_EQ(combo->imageConditions.count("comboendpoint0_gold"), 1u);
    EXPECT_EQ(combo->imageConditions.count("comboendpoint4_gold"), 0u);
    light(2, "preview");
    EXPECT_TRUE(c->passesEnergy());
    EXPECT_FALSE(c->clashesWithRank(1));

    // Popping "preview" clears every lit side. Relit with "silver" on side 4, the highest rank is
    // 2: the combo clashes with rank 1 but not with 2 or 0, and stays shut.
    c->popImageClass("preview", nullptr);
    EXPECT_TRUE(c->getEnergizedSides().empty());
    light(0, "preview");
    light(1, "preview");
    light(2, "silver");
    EXPECT_FALSE(c->passesEnergy());
    EXPECT_EQ(c->getHighestRank(), 2);
    EXPECT_TRUE(c->clashesWithRank(1));
    EXPECT_FALSE(c->clashesWithRank(2));
    EXPECT_FALSE(c->clashesWithRank(0));
    EXPECT_EQ(combo->imageConditions.count("comboendpoint4_silver"), 1u);
}

// A combo accepts ranks 0 and 7 alike, but no rank at all once its host is not previewable.
TEST_F(Combos, AcceptAnyRankAndAreNeverMarkedVisited)
{
    around("03");
    CComboPath* c = comboOf(combo);
    EXPECT_TRUE(c->acceptsRank(0));
    EXPECT_TRUE(c->acceptsRank(7));
    EXPECT_FALSE(c->marksVisited());
    EXPECT_TRUE(c->isCombo());
    combo->previewable = false;
    EXPECT_FALSE(c->acceptsRank(1));
}

TEST_F(Combos, AnnounceTheLitSidesATenthOfASecondLater)
{
    around("0123");
    for (int i = 0; i < 4; ++i)
        light(i, "preview");
    // 0.05 + 0.04 = 0.09 s is still short of the tenth. The next 0.02 s brings 0.11 s and the
    // sound naming four lit sides, and a later update adds nothing.
    comboOf(combo)->update(0.05f);
    comboOf(combo)->update(0.04f);
    EXPECT_TRUE(combo->sounds.empty());
    comboOf(combo)->update(0.02f);
    EXPECT_EQ(combo->sounds, std::vector<std::string>{"comboconnect4"});
    comboOf(combo)->update(0.2f);
    EXPECT_EQ(combo->sounds.size(), 1u);  // nothing new to say
}

TEST_F(Combos, StayQuietWhileTheCellAwaitsItsReward)
{
    around("012345");
    // While the host awaits its reward, six lit sides make no sound. Once the flag is cleared,
    // relighting side 0 brings the announcement on the next update.
    combo->awaitingReward = true;
    for (int i = 0; i < 6; ++i)
        light(i, "preview");
    comboOf(combo)->update(0.2f);
    EXPECT_TRUE(combo->sounds.empty());
    combo->awaitingReward = false;
    light(0, "preview");
    comboOf(combo)->update(0.2f);
    EXPECT_EQ(combo->sounds, std::vector<std::string>{"comboconnect5"});
}

} // namespace
