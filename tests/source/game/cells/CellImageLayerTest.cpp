// The cell image layers in a layer stack: view modes, show conditions and
// their groups, the delay, the auto-hide, the turns of the kinds and the
// stack's own bookkeeping (states, lock, retention, lookups).
#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Random.h"
#include "resources/Theme.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/game/cells/CellImageLayerBase.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/cells/CreateCellImageLayer.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "resources/AnimatedImage.h"
#include "source/game/cells/AnimatedCellImageLayer.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/ScopedDataSetStack.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/board/PathLengthMeter.h"
#include "tests/support/game/StandInLevel.h"
#include "source/tools/VornhelmScene.h"
#include "resources/ParticleSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture with one shared stack; the fake app's theme serves an 8×8 test surface named "img",
// which every descriptor uses as its image, and descs keeps every descriptor made by desc()
// referenced until the test ends.
class Layers : public testsupport::HeadlessEngineTest {
protected:
    Layers()
    {
        app.theme = theme.get();
        theme->addSurface("img", image.get());
    }
    // The app holds the theme as a plain pointer, so it is cleared here, before the theme member
    // is destroyed.
    ~Layers() override { app.theme = nullptr; }

    // A descriptor with an image, shown under every mode unless changed.
    RefPtr<CellImageLayerDesc> desc(const std::string& name = "layer")
    {
        RefPtr<CellImageLayerDesc> d = new CellImageLayerDesc;
        d->name = name;
        d->resource = "img";
        // "__all" matches any image state, so a layer from desc() shows under every state unless a
        // test changes its modes.
        d->viewModes = {"__all"};
        descs.push_back(d);
        return d;
    }
    // The layer added to the stack under its descriptor's name.
    CellImageLayerBase* add(CellImageLayerDesc* d, CellImageLayerStack* into = nullptr)
    {
        // The layer is looked up again by name after adding; the result is null when no layer was
        // made for the descriptor.
        CellImageLayerStack* target = into ? into : stack.get();
        target->addLayer(d->name, d);
        // When the name is already taken, the lookup returns the layer that was there first.
        return dynamic_cast<CellImageLayerBase*>(target->getLayer(d->name));
    }

    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    RefPtr<testsupport::TestSurface> image = new testsupport::TestSurface(8, 8, "img");
    RefPtr<CellImageLayerStack> stack = new CellImageLayerStack;
    std::vector<RefPtr<CellImageLayerDesc>> descs;
};

TEST_F(Layers, ViewModesMatchBySubstringAndAntiModesWin)
{
    // Traced: "energized" occurs inside "gold_energized", so it matches; an anti-mode that matches
    // hides the layer even when a mode matches too; and with no modes nothing shows.
    const struct {
        std::set<std::string> modes;
        std::set<std::string> antiModes;
        const char* state;
        bool shown;
    } cases[] = {
        {{"energized"}, {}, "gold_energized", true},
        {{"__all"}, {}, "whatever", true},
        {{"energized"}, {"gold"}, "gold_energized", false},
        {{"__all"}, {"__all"}, "normal", false},
        {{}, {}, "normal", false},
        {{"reward"}, {}, "normal", false},
    };
    for (const auto& c : cases) {
        // Each case uses its own stack, so layers from earlier cases cannot affect the result.
        RefPtr<CellImageLayerStack> own = new CellImageLayerStack;
        RefPtr<CellImageLayerDesc> d = desc();
        d->viewModes = c.modes;
        d->viewAntiModes = c.antiModes;
        CellImageLayerBase* layer = add(d, own);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(own->setImageState(c.state));
        EXPECT_EQ(layer->isShowing(), c.shown) << c.state;
        // A hidden plain layer is taken out of the scene, and a shown one has a parent.
        EXPECT_EQ(layer->getSceneItem()->getParent() != nullptr, c.shown) << c.state;  // hidden: detached
    }
}

TEST_F(Layers, TheSameModeTwiceIsRefused)
{
    CellImageLayerBase* layer = add(desc());
    // setViewMode reports true only when the mode changes.
    EXPECT_TRUE(layer->setViewMode("normal"));
    EXPECT_FALSE(layer->setViewMode("normal"));
    EXPECT_TRUE(layer->setViewMode("reward"));
}

TEST_F(Layers, ViewGroupsIgnoreModesAndNotInvertsACondition)
{
    RefPtr<CellImageLayerDesc> d = desc();
    d->viewGroups = {"frozen"};
    CellImageLayerBase* layer = add(d);
    // A layer that has view groups ignores modes entirely, so a mode change is no change to it.
    EXPECT_FALSE(layer->setViewMode("normal"));
    stack->setImageState("normal");
    EXPECT_FALSE(layer->isShowing());
    EXPECT_TRUE(stack->setCondition("frozen", true));
    EXPECT_TRUE(layer->isShowing());
    // Setting "not_frozen" true is the same as setting "frozen" false, so the layer hides again.
    EXPECT_TRUE(stack->setCondition("not_frozen", true));  // the same as frozen false
    EXPECT_FALSE(layer->isShowing());
    // The return is false when no layer has the condition in its groups.
    EXPECT_FALSE(stack->setCondition("unrelated", true));
}

TEST_F(Layers, ANotEntryStartsTrue)
{
    RefPtr<CellImageLayerDesc> d = desc();
    d->viewGroups = {"not_frozen"};
    CellImageLayerBase* layer = add(d);
    // A "not_" entry counts as true from the start, before any condition has been set.
    EXPECT_EQ(layer->getTrueConditions(), std::set<std::string>{"not_frozen"});
    stack->setImageState("normal");
    EXPECT_TRUE(layer->isShowing());
    stack->setCondition("frozen", true);
    EXPECT_FALSE(layer->isShowing());
}

TEST_F(Layers, AGroupMemberClearsTheOthersAndAndNeedsEveryEntry)
{
    RefPtr<CellImageLayerDesc> metals = desc("metals");
    metals->viewGroups = {"gold", "silver"};
    CellImageLayerBase* either = add(metals);
    RefPtr<CellImageLayerDesc> both = desc("both");
    both->viewGroups = {"crossed", "singing"};
    both->viewGroupCombine = CellImageLayerDesc::COMBINE_AND;
    CellImageLayerBase* all = add(both);
    stack->setImageState("normal");

    // In the default any-of group, setting one member clears the others, so only silver stays
    // true.
    stack->setCondition("gold", true);
    stack->setCondition("silver", true);
    EXPECT_EQ(either->getTrueConditions(), std::set<std::string>{"silver"});
    EXPECT_TRUE(either->isShowing());

    // The AND group shows only while every entry holds, and unsetting one hides it again.
    stack->setCondition("crossed", true);
    EXPECT_FALSE(all->isShowing());
    stack->setCondition("singing", true);
    EXPECT_TRUE(all->isShowing());
    stack->setCondition("singing", false);
    EXPECT_FALSE(all->isShowing());
}

TEST_F(Layers, ADelayedLayerIsRetainedAndRevealedWhenItUnmasks)
{
    RefPtr<CellImageLayerDesc> d = desc();
    d->delay = 0.5f;
    d->revealSounds = {"ding"};
    CellImageLayerBase* layer = add(d);
    stack->setImageState("normal");
    // A delayed layer is retained and active at once, even though it does not show yet.
    EXPECT_TRUE(layer->isRetained());
    EXPECT_TRUE(layer->isActive());
    EXPECT_EQ(stack->getActiveLayers().count(layer), 1u);
    stack->update(0.3f);
    EXPECT_FALSE(layer->isShowing());
    EXPECT_TRUE(app.playedSounds.empty());
    // After 0.6 s the 0.5 s delay has passed: the layer shows and its reveal sound plays.
    stack->update(0.3f);
    EXPECT_TRUE(layer->isShowing());
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"ding"});
    stack->update(0.3f);
    // Further updates do not play the reveal sound again.
    EXPECT_EQ(app.playedSounds.size(), 1u);  // revealed once
}


// Layers revealed in one update reveal in drawing order: a reveal starts the
// layer's effects (which draw random numbers), plays its sounds and tells the
// cell, so their order is part of the game's course. The stack updated its
// active layers in the order of their addresses; here the second layer takes
// the block a freed layer left below the first (glibc's allocator hands a
// freed block of the size straight back), so address order is the reverse.
TEST_F(Layers, RegressionLayersRevealedInOneUpdateWentInTheOrderOfTheirAddresses)
{
    // A layer in a throwaway stack is freed after "first" is added, so "second" can be given that
    // freed memory and end up at a lower address than "first".
    RefPtr<CellImageLayerStack> gone = new CellImageLayerStack;
    add(desc("gone"), gone.get());
    RefPtr<CellImageLayerDesc> first = desc("first");
    RefPtr<CellImageLayerDesc> second = desc("second");
    for (CellImageLayerDesc* d : {first.get(), second.get()}) {
        d->delay = 0.5f;
        // Each layer's reveal sound is its own name, so the order of the played sounds gives the
        // order of the reveals.
        d->revealSounds = {d->name};
    }
    add(first);
    gone = nullptr;
    add(second);
    stack->setImageState("normal");
    // A single 0.6 s update reveals both layers; they are expected in the order they were added.
    stack->update(0.6f);
    EXPECT_EQ(app.playedSounds, (std::vector<std::string>{"first", "second"}));
}
TEST_F(Layers, RotateThenSnapShowsTheTurnFromItsStartAndSnapsBack)
{
    RefPtr<CellImageLayerDesc> snap = desc("snap");
    snap->onClick = CellImageLayerDesc::ONCLICK_ROTATESNAP;
    RefPtr<CellImageLayerDesc> turn = desc("turn");
    turn->onClick = CellImageLayerDesc::ONCLICK_ROTATE;
    RefPtr<CellImageLayerDesc> still = desc("still");
    still->rotation = 0.25f;
    add(snap);
    add(turn);
    add(still);
    // The turn starts at angle 1.0; at a host angle of 1.5, the snapping layer shows only the 0.5
    // turned since the start, the rotating layer shows the full host angle, and the still layer
    // keeps its own 0.25.
    stack->beginRotation(1.0f);
    stack->setHostAngle(1.5f);
    EXPECT_FLOAT_EQ(stack->findLayer("snap")->getRotation(), 0.5f);
    EXPECT_FLOAT_EQ(stack->findLayer("turn")->getRotation(), 1.5f);
    EXPECT_FLOAT_EQ(stack->findLayer("still")->getRotation(), 0.25f);
    // Ending the turn puts the snapping layer back at 0, while the rotating layer keeps its angle.
    stack->endRotation(1.5f);
    EXPECT_EQ(stack->findLayer("snap")->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(stack->findLayer("turn")->getRotation(), 1.5f);
}

TEST_F(Layers, OnlyTheFourKindsMakeLayers)
{
    RefPtr<CellImageLayerDesc> d = desc();
    // 4 falls outside the four click kinds, so no layer is made and addLayer leaves the stack
    // without that name.
    d->onClick = 4;
    EXPECT_EQ(createCellImageLayer(d), nullptr);
    stack->addLayer("odd", d);
    EXPECT_EQ(stack->getLayer("odd"), nullptr);
}

TEST_F(Layers, AutoHideSetsTheHideConditionsOnTheCellThenHides)
{
    // A stub cell as host records the conditions and settle blockers the layers hand to it.
    RefPtr<testsupport::StubCell> cell = new testsupport::StubCell(nullptr, {});
    stack->setHost(cell);
    RefPtr<CellImageLayerDesc> zap = desc("zap");
    zap->viewGroups = {"zapped"};
    zap->autoHideTime = 1.0f;
    zap->viewGroupsOnHide = {"burnt"};
    RefPtr<CellImageLayerDesc> keep = desc("keep");
    keep->viewGroups = {"kept"};
    CellImageLayerBase* zapped = add(zap);
    CellImageLayerBase* kept = add(keep);
    stack->setImageState("normal");
    stack->setCondition("zapped", true);
    stack->setCondition("kept", true);
    stack->update(0.5f);
    EXPECT_TRUE(zapped->isShowing());
    EXPECT_TRUE(cell->imageConditions.empty());
    // At 1.1 s the 1 s autohide has passed: the layer hides and the cell receives its on-hide
    // groups.
    stack->update(0.6f);
    EXPECT_FALSE(zapped->isShowing());
    EXPECT_EQ(cell->imageConditions, std::set<std::string>{"burnt"});
    stack->update(30.0f);
    EXPECT_TRUE(kept->isShowing());  // "autohidetime" 0 never hides
}

TEST_F(Layers, AnEffectInTheLayerBlocksSettlingUntilTheLayerHides)
{
    // The fake app's spawner makes a particle system and adds it to the container it is given, if
    // there is one.
    app.spawner = [](const std::string&, engine::Container* layer) -> ParticleSystem* {
        auto* effect = new ParticleSystem;
        if (layer)
            layer->addChild(effect);
        return effect;
    };
    RefPtr<testsupport::StubCell> cell = new testsupport::StubCell(nullptr, {});
    stack->setHost(cell);
    RefPtr<CellImageLayerDesc> d = desc("sparks");
    d->resource.clear();
    d->fx = {"sparks"};
    // With overlayFx off, the effect is expected under the layer's own scene item.
    d->overlayFx = false;
    d->viewModes = {"energized"};
    CellImageLayerBase* layer = add(d);
    stack->setImageState("red_energized");
    stack->update(0.1f);
    ASSERT_EQ(layer->getEffects().size(), 1u);
    engine::Component* effect = layer->getEffects().front();
    // While it is shown, the effect is registered with the cell as something that blocks settling.
    EXPECT_EQ(cell->settleBlockers.count(effect), 1u);
    EXPECT_EQ(effect->getParent(), layer->getSceneItem());
    // "normal" does not contain "energized", so the layer hides, drops its effect, unblocks the
    // cell and stops being active.
    stack->setImageState("normal");
    EXPECT_TRUE(layer->getEffects().empty());
    EXPECT_TRUE(cell->settleBlockers.empty());
    EXPECT_FALSE(layer->isActive());
}

// A meter-pointing layer turns towards the meter's centre and stretches by
// the distance over the cell class's height (300 without one).
TEST_F(Layers, AMeterPointingLayerAimsAtTheMeterAndStretches)
{
    testsupport::ScopedDataSetStack data;
    RefPtr<PathLengthMeterClass> meterClass = new PathLengthMeterClass;
    RefPtr<testsupport::StandInLevel> level = new testsupport::StandInLevel;
    level->pathMeter = new PathLengthMeter(meterClass.get());
    RefPtr<testsupport::StubCell> cell = new testsupport::StubCell(nullptr, {});
    cell->level = level.get();
    stack->setHost(cell);
    RefPtr<CellImageLayerDesc> d = desc("beam");
    d->plmSpecial = true;
    d->scale = 2.0f;
    CellImageLayerBase* beam = add(d);
    // The positions are set relative to the meter's centre, so each case fixes the distance and
    // direction exactly.
    const engine::Vector2<float> target = level->getPathLengthMeter()->getCenter();
    const struct {
        engine::Vector2<float> from;  // the stack's place relative to the meter's centre
        float rotation;
        float scaleX, scaleY;
    } cases[] = {
        {{0.0f, 600.0f}, 0.0f, 2.0f * (1.0f + 1.0f / 6.0f), 4.0f},      // straight up, twice the height
        {{-300.0f, 0.0f}, 1.5707964f, 2.0f, 2.0f},                        // to the right, the height
        {{150.0f, 0.0f}, -1.5707964f, 2.0f * (1.0f - 0.5f / 6.0f), 1.0f},  // to the left, half of it
    };
    stack->setImageState("normal");
    for (const auto& c : cases) {
        stack->getSceneItem()->setPosition(target + c.from);
        // One update re-aims the layer at the meter from its new position.
        stack->update(0.1f);
        engine::Component* item = beam->getSceneItem();
        EXPECT_NEAR(item->getRotation(), c.rotation, 1e-5f);
        EXPECT_NEAR(item->getScale().x, c.scaleX, 1e-4f);
        EXPECT_NEAR(item->getScale().y, c.scaleY, 1e-4f);
        EXPECT_TRUE(item->getOwnFlags() & 0x80);
    }
}

TEST_F(Layers, ARevealAddsToTheScenesShake)
{
    // Starts the scene with a shake magnitude of 1 and a decay of 10.
    RefPtr<VornhelmScene> scene = new VornhelmScene(nullptr);
    scene->shakeMagnitude = 1.0f;
    scene->shakeDecay = 10.0f;
    app.scene = scene.get();
    RefPtr<CellImageLayerDesc> d = desc("quake");
    d->screenShakePulseMag = 4.0f;
    d->screenShakePulseFalloff = 30.0f;
    add(d);
    stack->setImageState("normal");
    stack->update(0.1f);
    // The reveal adds its pulse of 4 to the scene's magnitude of 1, making 5, and the decay ends
    // at 20, between the scene's 10 and the layer's 30.
    EXPECT_EQ(scene->shakeMagnitude, 5.0f);
    EXPECT_EQ(scene->shakeDecay, 20.0f);
    app.scene = nullptr;
}

// An animation whose sequence has no frames once spun for ever in the frame
// reduction; it shows the sequence's start frame instead.
TEST_F(Layers, AnAnimatedLayerWithoutFramesDoesNotSpin)
{
    testsupport::TempDir dir;
    engine().setBaseDirectory(dir.file("data"));
    engine().setFilesOnly(true);
    dir.write("data/anims/still.xml",
              "<animations><animation name='turn' startFrame='0' endFrame='0' frameRate='10'/></animations>");
    theme->addAnimData("still", "anims/still.xml", 0, 1.0f, engine::ALPHA_BLEND);
    theme->addAnimation("still_turn", "still", "turn");
    RefPtr<CellImageLayerDesc> d = desc("wheel");
    d->resource = "still_turn";
    d->onClick = CellImageLayerDesc::ONCLICK_ANIMATE;
    auto* layer = dynamic_cast<AnimatedCellImageLayer*>(add(d));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getFrameAnimation(), nullptr);
    EXPECT_EQ(layer->getFrameAnimation()->getSequenceLength(), 0u);
    // Turning the host drives the animation's frame; with no frames the call is expected to return
    // and leave frame 0 showing.
    stack->setHostAngle(2.0f);
    EXPECT_EQ(layer->getFrameAnimation()->getSequenceFrame(), 0u);
}

// --- the stack ------------------------------------------------------------------------------

TEST_F(Layers, TheSameStateTwiceIsNoChangeAndALockedStackNeedsForce)
{
    add(desc());
    EXPECT_TRUE(stack->setImageState("normal"));
    // Setting the current state again, or an empty state, reports no change.
    EXPECT_FALSE(stack->setImageState("normal"));
    EXPECT_FALSE(stack->setImageState(""));
    stack->lockState(true);
    // A locked stack refuses a change and keeps its state, unless the change is forced.
    EXPECT_FALSE(stack->setImageState("reward"));
    EXPECT_EQ(stack->getImageState(), "normal");
    EXPECT_TRUE(stack->setImageState("reward", true));
}

TEST_F(Layers, StatesJoinTheirNonEmptyParts)
{
    // Empty parts are left out and the others are joined with underscores, so "a", "", "b" gives
    // "a_b" and all-empty gives no change.
    EXPECT_FALSE(stack->setImageStateFromThree("", "", ""));
    EXPECT_TRUE(stack->setImageStateFromThree("a", "", "b"));
    EXPECT_EQ(stack->getImageState(), "a_b");
    EXPECT_TRUE(stack->setImageStateFromFour("gold", "", "energized", "", false));
    EXPECT_EQ(stack->getImageState(), "gold_energized");
}

TEST_F(Layers, AHiddenPlainLayerIsDetachedAndAttachedAgainWhenShown)
{
    RefPtr<CellImageLayerDesc> d = desc("glow");
    d->viewModes = {"energized"};
    RefPtr<CellImageLayerDesc> path = desc("path");
    path->viewModes = {};
    CellImageLayerBase* glow = add(d);
    add(path);
    stack->setImageState("normal");
    EXPECT_EQ(glow->getSceneItem()->getParent(), nullptr);
    // The "path" layer has no modes and would otherwise be hidden, but it stays attached under
    // every state.
    EXPECT_NE(stack->findLayer("path")->getParent(), nullptr);  // "path" is always kept
    stack->setImageState("red_energized");
    // Once shown, the glow is attached back under the stack's own scene item.
    EXPECT_EQ(glow->getSceneItem()->getParent(), stack->getSceneItem());
    EXPECT_TRUE(glow->isShowing());
}

TEST_F(Layers, LookupsRunDownTheChainAndTheFirstOfTwoNamesIsKept)
{
    RefPtr<CellImageLayerStack> second = new CellImageLayerStack;
    // Lookups, states and locks that miss on this stack continue along the stack set as next.
    stack->setNext(second);
    RefPtr<CellImageLayerDesc> first = desc("twin");
    RefPtr<CellImageLayerDesc> other = desc("twin");
    add(first);
    // A second layer under a name already in use is not added, and the first descriptor stays.
    stack->addLayer("twin", other);
    EXPECT_EQ(stack->getLayers().size(), 1u);
    EXPECT_EQ(stack->getLayer("twin")->getDesc(), first.get());
    add(desc("deep"), second);
    // findLayer returns the scene item from the next stack when this stack has no layer of that
    // name.
    EXPECT_EQ(stack->findLayer("deep"), second->getLayer("deep")->getSceneItem());
    EXPECT_EQ(stack->findLayer("missing"), nullptr);

    // The chain takes states and locks together.
    EXPECT_TRUE(stack->setImageState("normal"));
    EXPECT_EQ(second->getImageState(), "normal");
    stack->lockState(true);
    EXPECT_TRUE(second->isLocked());
}

// Random offsets draw y first, then x, each over its range.
TEST_F(Layers, RandomOffsetsDrawYBeforeX)
{
    RefPtr<CellImageLayerDesc> d = desc();
    d->offset = {10.0f, 20.0f};
    d->randOffsetX = {0.0f, 32767.0f};
    d->randOffsetY = {-32767.0f, 0.0f};
    // Two draws are taken from seed 77, then the generator is reseeded, so the layer sees the same
    // two values.
    engine::srand(77);
    const int first = engine::rand();
    const int second = engine::rand();
    engine::srand(77);
    CellImageLayerBase* layer = add(d.get());
    ASSERT_NE(layer, nullptr);
    const engine::Vector2<float>& at = layer->getSceneItem()->getPosition();
    // Each range is 32767 wide, so an offset equals its base plus its draw: y uses the first draw
    // and x the second.
    EXPECT_NEAR(at.y, 20.0f - 32767.0f + static_cast<float>(first), 0.05f);
    EXPECT_NEAR(at.x, 10.0f + static_cast<float>(second), 0.05f);
}

} // namespace
