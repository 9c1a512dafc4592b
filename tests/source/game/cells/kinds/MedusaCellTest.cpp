// The medusa on a real board: the gaze armed on a turn, the beams 0.55 s
// later and the change 0.3 s after that, which cells it may pick, how its
// beams are aimed and stretched, a frenzy that breaks the gaze, a condemned
// medusa that completes it, and a stone class it cannot make.
#include "engine/Component.h"
#include "resources/ParticleSystem.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/cells/kinds/CMedusaCell.h"
#include "tests/source/game/cells/kinds/CreatureFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A medusa at (0, 0) whose stone class is "stonecell", and a normal cell with path "14" at (1, 0)
// as its only victim. Both normal and stonecell allow switching, and stonecell hosts paths, so the
// change can carry the victim's path over.
class Medusa : public CreatureFixture {
protected:
    void SetUp() override
    {
        medusaClass = addCreature("medusa", "medusa");
        medusaClass->attributes.set("spawncell", "stonecell");
        findDataItemAs<CellClass>("normal")->cellSwitchAllowed = true;
        CellClass* stone = addCreature("stonecell", "normal");
        stone->canHostPaths = true;
        stone->cellSwitchAllowed = true;
        place(0, 0, "medusa");
        place(1, 0, "normal", "14");
    }

    CMedusaCell* medusa() { return dynamic_cast<CMedusaCell*>(cellAt(0, 0)); }
    // Gives "none" when the pot holds no pathed cell.
    std::string classAt(int column, int row)
    {
        CPathedCell* cell = cellAt(column, row);
        return cell ? cell->getCellClass()->name : "none";
    }
    // A gaze from the turn until the change is done.
    void gaze()
    {
        // One second in 0.01 s frames covers the 0.55 s gaze delay plus the 0.3 s beam delay.
        medusa()->takeTurn();
        run(1.0f, 0.01f);
    }

    CellClass* medusaClass = nullptr;
};

TEST_F(Medusa, ShowsItsBeamsAfterTheGazeDelayAndChangesTheVictimAfterTheBeamDelay)
{
    start();
    run(0.1f);
    // Holding a reference keeps the old cell alive after it is replaced, so its conditions can
    // still be checked.
    RefPtr<CPathedCell> victim = cellAt(1, 0);
    medusa()->takeTurn();
    EXPECT_TRUE(conditionOn(medusa(), "abouttozap"));
    EXPECT_EQ(played("medusaabouttozap"), 1);
    // 0.53 s after the turn the beams are not up yet, though the medusa is already pending on the
    // level.
    run(0.53f, 0.01f);
    EXPECT_TRUE(medusa()->getTargets().empty());
    EXPECT_EQ(level->pendingCells.count(medusa()), 1u);
    // Reaching 0.57 s crosses the 0.55 s delay: one target at (1, 0), and the victim turns
    // inactive.
    run(0.04f, 0.01f);
    ASSERT_EQ(medusa()->getTargets().size(), 1u);
    EXPECT_EQ(medusa()->getTargets().begin()->first, at(1, 0));
    EXPECT_TRUE(conditionOn(medusa(), "zapping"));
    EXPECT_FALSE(conditionOn(medusa(), "abouttozap"));
    EXPECT_TRUE(conditionOn(victim.get(), "beingzapped"));
    EXPECT_EQ(stateOf(victim.get()), "Inactive!");
    EXPECT_EQ(played("medusazapped"), 1);
    // At 0.82 s, 0.27 s into the beams, the victim is still in place; at 0.88 s it has become a
    // stonecell with path "14".
    run(0.25f, 0.01f);
    EXPECT_EQ(cellAt(1, 0), victim.get());
    run(0.06f, 0.01f);
    EXPECT_EQ(classAt(1, 0), "stonecell");
    EXPECT_EQ(pathOf(1, 0), "14");
    // The replaced cell object keeps its "beingzapped" condition, while the medusa drops
    // "zapping", its targets and its pending entry.
    EXPECT_TRUE(conditionOn(victim.get(), "beingzapped"));
    EXPECT_FALSE(conditionOn(medusa(), "zapping"));
    EXPECT_TRUE(medusa()->getTargets().empty());
    EXPECT_EQ(level->pendingCells.count(medusa()), 0u);
}

// Although numtozap is 3, only (1, 0) qualifies: (2, 0) is already stonecell, "locked" cannot
// switch and "bare" hosts no path.
TEST_F(Medusa, PicksOnlyCellsItCanTurnToStone)
{
    medusaClass->attributes.set("numtozap", "3");
    addCreature("locked", "normal")->canHostPaths = true;  // cannot switch
    CellClass* bare = addCreature("bare", "normal");        // hosts no path
    bare->cellSwitchAllowed = true;
    place(2, 0, "stonecell", "03");
    place(3, 0, "locked", "03");
    place(4, 0, "bare");
    start();
    run(0.1f);
    medusa()->takeTurn();
    run(0.6f, 0.01f);
    ASSERT_EQ(medusa()->getTargets().size(), 1u);
    EXPECT_EQ(medusa()->getTargets().begin()->first, at(1, 0));
    run(0.4f, 0.01f);
    const std::vector<std::string> classes = {classAt(1, 0), classAt(2, 0), classAt(3, 0), classAt(4, 0)};
    EXPECT_EQ(classes, (std::vector<std::string>{"stonecell", "stonecell", "locked", "bare"}));
}

// Each eye's beam starts at the victim, turns towards the eye and is
// stretched to reach it: 200 px with "fxheight" 100 gives (1.5, 2).
TEST_F(Medusa, AimsEachBeamAtItsEyeAndStretchesItToReach)
{
    std::vector<RefPtr<ParticleSystem>> effects;
    // Records every spawned effect as a ParticleSystem, so the beams exist and can be inspected.
    app.spawner = [&](const std::string&, engine::Container*) {
        effects.push_back(new ParticleSystem);
        return effects.back().get();
    };
    start();
    run(0.1f);
    const engine::Vector2<float> victim = at(1, 0)->asLayeredSceneObject()->getWorldPosition();
    // Eye positions are written relative to the victim: the right eye sits 200 px straight above
    // it and the left eye 200 px straight to its left.
    const engine::Vector2<float> offset = victim - medusa()->getWorldPosition();
    auto text = [](const engine::Vector2<float>& v) { return std::to_string(v.x) + "," + std::to_string(v.y); };
    medusaClass->attributes.set("eyefx", "medusabeam");
    medusaClass->attributes.set("righteyepos", text(offset + engine::Vector2<float>(0.0f, -200.0f)));
    medusaClass->attributes.set("lefteyepos", text(offset + engine::Vector2<float>(-200.0f, 0.0f)));
    // A new medusa is built after the attributes are set, then switched into the pot so the gaze
    // uses them.
    RefPtr<CMedusaCell> aiming = new CMedusaCell(medusaClass);
    at(0, 0)->asHostPot()->switchContentsNow(aiming.get());
    aiming->takeTurn();
    run(0.6f, 0.01f);
    ASSERT_EQ(aiming->getTargets().size(), 1u);
    const CMedusaCell::Target& target = *aiming->getTargets().begin()->second;
    ASSERT_TRUE(target.rightBeam && target.leftBeam);
    const struct {
        engine::Component* beam;
        float rotation;
    } beams[] = {{target.rightBeam.get(), 0.0f}, {target.leftBeam.get(), -std::numbers::pi_v<float> / 2.0f}};
    for (const auto& beam : beams) {
        EXPECT_NEAR(beam.beam->getScale().x, 1.5f, 1e-3f);
        EXPECT_NEAR(beam.beam->getScale().y, 2.0f, 1e-3f);
        EXPECT_NEAR(beam.beam->getRotation(), beam.rotation, 1e-3f);
        EXPECT_NEAR(beam.beam->getPosition().x, victim.x, 1e-3f);
        EXPECT_NEAR(beam.beam->getPosition().y, victim.y, 1e-3f);
    }
}

// One frame of frenzy during the beams leaves the victim in place and idle. Conditions, targets
// and the pending entry are cleared, and both beam effects are flagged for deletion.
TEST_F(Medusa, AClickFrenzyDuringTheBeamsBreaksTheGaze)
{
    std::vector<RefPtr<ParticleSystem>> effects;
    app.spawner = [&](const std::string&, engine::Container*) {
        effects.push_back(new ParticleSystem);
        return effects.back().get();
    };
    medusaClass->attributes.set("eyefx", "medusabeam");
    start();
    run(0.1f);
    RefPtr<CPathedCell> victim = cellAt(1, 0);
    medusa()->takeTurn();
    run(0.6f, 0.01f);
    ASSERT_EQ(medusa()->getTargets().size(), 1u);
    startFrenzy();
    frame(0.01f);
    resumePlay();
    run(0.5f, 0.01f);
    EXPECT_EQ(cellAt(1, 0), victim.get());
    EXPECT_EQ(stateOf(victim.get()), "Idle");
    EXPECT_FALSE(conditionOn(victim.get(), "beingzapped"));
    EXPECT_FALSE(conditionOn(medusa(), "zapping"));
    EXPECT_TRUE(medusa()->getTargets().empty());
    EXPECT_EQ(level->pendingCells.count(medusa()), 0u);
    // Two effects, one for each eye on the single target.
    ASSERT_EQ(effects.size(), 2u);
    for (const auto& beam : effects)
        EXPECT_TRUE(beam->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
}

TEST_F(Medusa, ACondemnedMedusaCompletesItsGazeAtOnce)
{
    start();
    run(0.1f);
    RefPtr<CMedusaCell> condemned = medusa();
    condemned->takeTurn();
    run(0.6f, 0.01f);
    ASSERT_EQ(condemned->getTargets().size(), 1u);
    // No frame runs after condemn, yet the victim is already stone with its path kept.
    condemned->condemn();
    EXPECT_EQ(classAt(1, 0), "stonecell");
    EXPECT_EQ(pathOf(1, 0), "14");
}

// A stone class that is empty, unknown, makes no cell, or makes a kind
// whose path cannot be given: the victim stays and is idle again; the
// medusa warns once.
class UnusableStone : public Medusa, public ::testing::WithParamInterface<const char*> {};

// Covers an empty name, an unknown name, a class of kind "kraken" and a class of kind "bogus". Two
// full gazes yield one warning, the victim keeps path "14" and ends idle, and no kraken is left
// registered on the level.
TEST_P(UnusableStone, LeavesTheVictimIdleWithOneWarning)
{
    addCreature("krakenstone", "kraken");
    addCreature("oddstone", "bogus");
    medusaClass->attributes.set("spawncell", GetParam());
    start();
    run(0.1f);
    RefPtr<CPathedCell> victim = cellAt(1, 0);
    gaze();
    gaze();
    EXPECT_EQ(cellAt(1, 0), victim.get());
    EXPECT_EQ(pathOf(1, 0), "14");
    EXPECT_EQ(stateOf(victim.get()), "Idle");
    EXPECT_FALSE(conditionOn(victim.get(), "beingzapped"));
    EXPECT_EQ(logged("WARNING: medusa \"medusa\""), 1);
    EXPECT_TRUE(level->krakens.empty());
}

INSTANTIATE_TEST_SUITE_P(Stones, UnusableStone, ::testing::Values("", "nosuchclass", "krakenstone", "oddstone"));

} // namespace
