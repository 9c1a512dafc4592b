// One thingy: how long it lives, how it moves, turns and scales, when a
// click takes it (radius, rectangle or its own bounds, never while the game
// is paused), and how a collectable flies into the pot and moves the
// clicked count (up to 99, a nasty one down to 0).
#include "tests/source/game/bonuslevel/BonusLevelThingyFixture.h"

#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"

#include <cmath>

namespace {

using bonustest::ThingyTest;
using engine::Vector2;

using ThingyBehaviour = ThingyTest;

// A gem at "start1" that changes into a collectable flying into the pot.
const char* const kGemAndCoin = R"xml(
    <thingydef name="gem" lifetime="20" rotspeed="0" clickradius="10" changetoonclick="coin"/>
    <thingydef name="coin" lifetime="20" parabolic="true" flipvelocitymult="2"/>
    <thingydef name="ember" lifetime="20" rotspeed="0" clickradius="10" nasty="true" changetoonclick="ash"/>
    <thingydef name="ash" lifetime="20" nasty="true" parabolic="true" flipvelocitymult="2"/>)xml";

// Lifetime (as written), the player's bonus, the seconds the thingy lives.
struct LifetimeCase {
    const char* lifetime;
    float bonus;
    float lives;
};

TEST_F(ThingyBehaviour, AThingyLivesItsLifetimePlusThePlayersBonus)
{
    // The expected values show a lifetime of 0 standing for 10000 s before the bonus is added, and
    // a sum under 3 s (2 - 2 = 0, -4 + 1 = -3) being raised to 3 s, while 2 + 1.5 stays at 3.5.
    const LifetimeCase cases[] = {
        {"0", 5.0f, 10005.0f},
        {"2", 1.5f, 3.5f},
        {"2", -2.0f, 3.0f},
        {"-4", 1.0f, 3.0f},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(std::string(c.lifetime) + " + " + std::to_string(c.bonus));
        // The bonus is set before the sequence is made, so the new thingy's lifetime already
        // includes it.
        user->setBonusThingyLifetime(c.bonus);
        ASSERT_NE(makeSequence(std::string(R"(<thingydef name="t" lifetime=")") + c.lifetime +
                               R"("/><thingyevent thingy="t" times="0"/>)"),
                  nullptr);
        // A zero-length update is enough to bring the thingy on.
        sequence->update(0.0f);
        ASSERT_EQ(liveNames().size(), 1u);
        EXPECT_FLOAT_EQ(live(0)->getLifetime(), c.lives);
        // Just short of the lifetime (3.4965 s of 3.5 s) the update still reports the sequence
        // running.
        EXPECT_FALSE(sequence->update(c.lives * 0.999f));
        // The extra 0.002 of the lifetime takes the total to 1.001 times it, so the only thingy
        // expires and the update answers true.
        EXPECT_TRUE(sequence->update(c.lives * 0.002f));
    }
}

TEST_F(ThingyBehaviour, AThingyOnAPathScalesWithItsProgressAndTurnsAtItsSpinSpeed)
{
    ASSERT_NE(makeSequence(R"xml(
        <thingydef name="t" lifetime="4" rotspeed="3" rotdegrees="90" scalerange="(1,2)" scale="2" scaleX="0.5"/>
        <thingyevent thingy="t" times="0" spline="paths/right.xml" startattach="start1"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    BonusLevelThingy* t = live(0);
    EXPECT_FLOAT_EQ(t->getSpinSpeed(), 3.0f);
    sequence->update(1.0f);
    // After 1 s of a 4 s life the progress is 0.25, so scalerange (1,2) gives 1 + 0.25 = 1.25,
    // times scale 2 is 2.5.
    const float s = 1.25f * 2.0f;
    // scaleX multiplies only the horizontal scale: 2.5 * 0.5 = 1.25.
    EXPECT_FLOAT_EQ(t->getSceneItem()->getScale().x, s * 0.5f);
    EXPECT_FLOAT_EQ(t->getSceneItem()->getScale().y, s);
    // The starting turn of rotdegrees 90 (pi / 2 radians) plus 3 radians from a spin speed of 3
    // over 1 s.
    EXPECT_FLOAT_EQ(t->getSceneItem()->getRotation(), static_cast<float>(M_PI / 2.0) + 3.0f);
    // The path is attached at start1 (100, 200), so a quarter of the way through its life the
    // thingy stands 50 to the right.
    EXPECT_EQ(t->getPosition(), Vector2<float>(150.0f, 200.0f));
}

TEST_F(ThingyBehaviour, ACollectableFliesIntoThePotAndRaisesTheClickedCount)
{
    ASSERT_NE(makeSequence(std::string(kGemAndCoin) + R"(<thingyevent thingy="gem" times="0" startattach="start1"/>)"),
              nullptr);
    sequence->update(0.0f);
    // start1 is at (100, 200), so this click falls at the gem's centre, well within its radius of
    // 10.
    click(100.0f, 200.0f);
    // The click only marks the gem; the change to "coin" happens at the next update.
    sequence->update(0.01f);
    ASSERT_EQ(liveNames(), std::vector<std::string>{"coin"});
    BonusLevelThingy* coin = live(0);
    ASSERT_NE(coin->getFlight(), nullptr);
    // The flight lasts 1 / "flipvelocitymult" seconds, whatever the way.
    EXPECT_FLOAT_EQ(coin->getFlight()->getDuration(), 0.5f);
    // The flight ends on the pot, at (300, 500).
    EXPECT_EQ(coin->getFlight()->getTarget(), Vector2<float>(300.0f, 500.0f));
    // A flying collectable takes no clicks.
    EXPECT_FALSE(coin->getSceneItem()->isInteractive());
    // Half of the 0.5 s flight: still in the air, nothing counted yet.
    EXPECT_FALSE(sequence->update(0.25f));
    EXPECT_EQ(sequence->getClickedCount(), 0);
    // The landing finishes the flight, raises the count, updates the text, and plays "potfx" on
    // the pot; with nothing left alive the sequence reports itself over.
    EXPECT_TRUE(sequence->update(0.25f));
    EXPECT_EQ(sequence->getClickedCount(), 1);
    EXPECT_EQ(clickedText(), "1");
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "potfx");
    EXPECT_EQ(app.effectsAt[0].position, Vector2<float>(300.0f, 500.0f));
}

// The clicked count before a landing, the kind that lands, the count after.
struct LandingCase {
    int before;
    const char* thingy;
    int after;
    const char* effect;
};

TEST_F(ThingyBehaviour, ALandingMovesTheClickedCountWithinZeroAndNinetyNine)
{
    // A gem adds one up to 99 (98 becomes 99, 99 stays); an ember, being nasty, takes one away
    // down to 0. Its effect plays even when the count cannot move.
    const LandingCase cases[] = {
        {0, "gem", 1, "potfx"},
        {98, "gem", 99, "potfx"},
        {99, "gem", 99, "potfx"},
        {5, "ember", 4, "nastyfx"},
        {0, "ember", 0, "nastyfx"},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(std::string(c.thingy) + " at " + std::to_string(c.before));
        // app outlives each case, so the effects from the previous landing are cleared first.
        app.effectsAt.clear();
        ASSERT_NE(makeSequence(std::string(kGemAndCoin) + R"(<thingyevent thingy=")" + c.thingy +
                               R"(" times="0" startattach="start1"/>)"),
                  nullptr);
        // The starting count is set before the first update, so the landing starts from it.
        sequence->setClickedCount(c.before);
        sequence->update(0.0f);
        click(100.0f, 200.0f);
        sequence->update(0.01f);
        // One update of 1 s covers the whole 0.5 s flight, so it lands and the sequence ends in a
        // single step.
        EXPECT_TRUE(sequence->update(1.0f));
        EXPECT_EQ(sequence->getClickedCount(), c.after);
        EXPECT_EQ(clickedText(), std::to_string(c.after));
        ASSERT_EQ(app.effectsAt.size(), 1u);
        EXPECT_EQ(app.effectsAt[0].name, c.effect);
    }
}

TEST_F(ThingyBehaviour, UnderAScrolledCameraThingiesShowAtTheirAttachPointsAndTakeClicksWhereTheyShow)
{
    // The game's land layers stand one screen below the sky and the camera
    // scrolls down to them: positions measured up to the camera are a
    // screen lower than where things show.
    RefPtr<engine::Container> camera = new engine::Container("camera");
    camera->setFlags(engine::Component::FLAG_COORDINATE_ROOT);
    // The camera's -600 and the land's +600 cancel out, so world positions match the unscrolled
    // screen.
    camera->setPosition(0.0f, -600.0f);
    RefPtr<engine::Container> land = new engine::Container("land");
    land->setPosition(0.0f, 600.0f);
    camera->addChild(land.get());
    GenericScreen* screen = level->game->screen.get();
    land->addChild(screen);
    ASSERT_NE(makeSequence(std::string(kGemAndCoin) + R"(<thingyevent thingy="gem" times="0" startattach="start1"/>)"),
              nullptr);
    // Thingies are children of the sequence's scene item, which now sits under the scrolled chain.
    screen->addChild(sequence->getSceneItem());
    sequence->update(0.0f);
    // The gem shows exactly at start1 despite the scroll.
    EXPECT_EQ(live(0)->getSceneItem()->getWorldPosition(), Vector2<float>(100.0f, 200.0f));
    // The click is given where the gem shows, not at a camera-relative point.
    click(100.0f, 200.0f);
    EXPECT_TRUE(live(0)->isClicked());
    sequence->update(0.01f);
    ASSERT_EQ(liveNames(), std::vector<std::string>{"coin"});
    // The coin that replaces the gem takes the same parent.
    EXPECT_EQ(live(0)->getSceneItem()->getParent(), sequence->getSceneItem());
    EXPECT_TRUE(sequence->update(1.0f));
    // It came down on the pot (effects are placed up to the camera).
    ASSERT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].position, worldOffsetOf(screen->findComponent("pot")));
    // The pot's world position is the same as in the unscrolled tests.
    EXPECT_EQ(screen->findComponent("pot")->getWorldPosition(), Vector2<float>(300.0f, 500.0f));
    // Detaches the game's screen before the local camera and land containers go away.
    land->removeChild(screen);
}

TEST_F(ThingyBehaviour, ACollectableRightAboveThePotLandsAtOnceInsteadOfFlyingForNoTime)
{
    ASSERT_NE(makeSequence(std::string(kGemAndCoin) +
                           R"(<thingyevent thingy="gem" times="0" startattach="abovepot"/>)"),
              nullptr);
    sequence->update(0.0f);
    // The click falls on the gem at "abovepot", which stands right above the pot at (300, 500).
    click(300.0f, 100.0f);
    sequence->update(0.01f);
    // The landing is already counted in the update that makes the change.
    EXPECT_EQ(sequence->getClickedCount(), 1);
    ASSERT_EQ(liveNames(), std::vector<std::string>{"coin"});
    // No flight is created for this landing.
    EXPECT_EQ(live(0)->getFlight(), nullptr);
    // It leaves at the next update.
    EXPECT_TRUE(sequence->update(0.0f));
    // Leaving does not count it a second time.
    EXPECT_EQ(sequence->getClickedCount(), 1);
}

// A click at the offset from a thingy at "start2" (400, 200).
struct HitCase {
    const char* name;
    const char* attributes;
    Vector2<float> offset;
    bool hit;
};

TEST_F(ThingyBehaviour, AClickTakesAThingyWithinItsRadiusOrRectangle)
{
    // Radius checks include the circle itself: (3, 4) lies exactly 5 away and hits, (4, 4) lies
    // about 5.66 away and misses. For the rectangle -10..30 by -10..10, tested as position minus
    // point, an offset of -20 gives 20 (inside), +20 gives -20 (outside), and -30 gives 30, on the
    // edge and therefore outside. The 40 x 20 image gives -20..20 by -10..10, so (15, -8) is
    // inside and (25, 0) is outside.
    const HitCase cases[] = {
        {"radius 0, exact point", R"(clickradius="0")", {0.0f, 0.0f}, true},
        {"radius 0, a pixel off", R"(clickradius="0")", {1.0f, 0.0f}, false},
        {"radius 5, on the circle", R"(clickradius="5")", {3.0f, 4.0f}, true},
        {"radius 5, outside", R"(clickradius="5")", {4.0f, 4.0f}, false},
        // The rectangle is read as position minus point.
        {"rectangle, left of the thingy", R"(clickbounds="-10,-10,30,10")", {-20.0f, 0.0f}, true},
        {"rectangle, right of the thingy", R"(clickbounds="-10,-10,30,10")", {20.0f, 0.0f}, false},
        {"rectangle edges are outside", R"(clickbounds="-10,-10,30,10")", {-30.0f, 0.0f}, false},
        // A zero-area rectangle takes the image's bounds (40 x 20, centred).
        {"own bounds, inside", R"(img="gem" clickbounds="5,5,5,20")", {15.0f, -8.0f}, true},
        {"own bounds, outside", R"(img="gem" clickbounds="5,5,5,20")", {25.0f, 0.0f}, false},
    };
    // The image registered as "gem" supplies the own-bounds cases through their img attribute.
    RefPtr<testsupport::TestSurface> gem = new testsupport::TestSurface(40, 20);
    gem->setPivotAnchor(1);
    theme->addSurface("gem", gem.get());
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh sequence with one thingy at start2; only the click attributes
        // differ between cases.
        ASSERT_NE(makeSequence(std::string(R"(<thingydef name="t" lifetime="20" rotspeed="0" changetoonclick="t" )") +
                               c.attributes + R"(/><thingyevent thingy="t" times="0" startattach="start2"/>)"),
                  nullptr);
        sequence->update(0.0f);
        click(400.0f + c.offset.x, 200.0f + c.offset.y);
        // isClicked is read straight after the click, before any update can change the thingy.
        EXPECT_EQ(live(0)->isClicked(), c.hit);
    }
}

TEST_F(ThingyBehaviour, NoClickTakesAThingyWhileTheGameIsPaused)
{
    ASSERT_NE(makeSequence(std::string(kGemAndCoin) + R"(<thingyevent thingy="gem" times="0" startattach="start1"/>)"),
              nullptr);
    sequence->update(0.0f);
    // The pause flag is read at click time; the click lands on the gem's centre but is ignored.
    manager.playPaused = true;
    click(100.0f, 200.0f);
    EXPECT_FALSE(live(0)->isClicked());
    // With no click taken, the update leaves the gem as it is.
    sequence->update(0.01f);
    EXPECT_EQ(liveNames(), std::vector<std::string>{"gem"});
    manager.playPaused = false;
    // Once unpaused, the same click takes the gem, so a paused click leaves no lasting block.
    click(100.0f, 200.0f);
    EXPECT_TRUE(live(0)->isClicked());
}

TEST_F(ThingyBehaviour, AThingyWithoutAChangeStaysClickedWithoutEffect)
{
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t" lifetime="2" clickradius="10"/>
        <thingyevent thingy="t" times="0" startattach="start1"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    click(100.0f, 200.0f);
    EXPECT_TRUE(live(0)->isClicked());
    // Halfway through its 2 s life the clicked thingy is still there, unchanged, and the sequence
    // is not over.
    EXPECT_FALSE(sequence->update(1.0f));
    EXPECT_EQ(liveNames(), std::vector<std::string>{"t"});
    // No click event reaches the level for a thingy with nothing to change into.
    EXPECT_TRUE(level->clickEvents.empty());
}

TEST_F(ThingyBehaviour, AThingysTooltipIsOfferedOnceAfterItsDelayWhereItIs)
{
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t" lifetime="20" tooltip="catchme" tooltipdelay="0.5"/>
        <thingyevent thingy="t" times="0" startattach="start2"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    // 0.4 s is still short of the 0.5 s delay.
    sequence->update(0.4f);
    EXPECT_TRUE(manager.tooltips.empty());
    sequence->update(0.1f);
    // The extra second must not offer the tooltip a second time.
    sequence->update(1.0f);
    ASSERT_EQ(manager.tooltips.size(), 1u);
    EXPECT_EQ(manager.tooltips[0].trigger, "catchme");
    // The tooltip is placed at the thingy's own position, start2 (400, 200).
    EXPECT_EQ(manager.tooltips[0].position, Vector2<float>(400.0f, 200.0f));
}

TEST_F(ThingyBehaviour, AThingyShowsItsImageAndLoopingAnimationBetweenItsEffectsAndPlaysItsSound)
{
    RefPtr<testsupport::TestSurface> gem = new testsupport::TestSurface(8, 8);
    theme->addSurface("gem", gem.get());
    RefPtr<AnimationData> twinkle = new AnimationData;
    for (int i = 0; i < 3; ++i) {
        RefPtr<testsupport::TestSurface> frame = new testsupport::TestSurface(8, 8);
        twinkle->addFrameToSequence(frame.get(), "twinkle", 12.0f);
    }
    theme->addAnimationData("twinkledata", twinkle.get());
    theme->addAnimation("twinkle", "twinkledata", "twinkle");
    std::vector<engine::Container*> layers;
    std::vector<int> childrenBefore;
    app.spawner = [&](const std::string&, engine::Container* layer) -> ParticleSystem* {
        layers.push_back(layer);
        childrenBefore.push_back(layer ? layer->getChildCount() : -1);
        return nullptr;
    };
    ASSERT_NE(makeSequence(R"xml(<thingydef name="t" img="gem" animation="twinkle" sound="ting" underfx="under"
        overfx="over"/>
        <thingyevent thingy="t" times="0"/>)xml"),
              nullptr);
    sequence->update(0.0f);
    auto* item = dynamic_cast<engine::Container*>(live(0)->getSceneItem());
    ASSERT_NE(item, nullptr);
    // underfx is spawned before overfx.
    EXPECT_EQ(app.spawnedEffects, (std::vector<std::string>{"under", "over"}));
    // Both effects go into the thingy's own container, not into the sequence's.
    EXPECT_EQ(layers, (std::vector<engine::Container*>{item, item}));
    // The image and the animation came between the two.
    EXPECT_EQ(childrenBefore, (std::vector<int>{0, 2}));
    ASSERT_EQ(item->getChildCount(), 2);
    // Child 1, added after the image, is the animation.
    auto* animation = dynamic_cast<AnimatedImage*>(item->getChild(1));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->mode, AnimatedImage::MODE_LOOP);
    // The animation plays forward.
    EXPECT_EQ(animation->getDirection(), 1);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(app.playedSounds, std::vector<std::string>{"ting"});
    ASSERT_EQ(app.soundPlays.size(), 1u);
    // The sound plays at a volume and pitch of 1.
    EXPECT_EQ(app.soundPlays[0].volume, 1.0f);
    EXPECT_EQ(app.soundPlays[0].pitch, 1.0f);
    // A live thingy takes clicks, unlike the flying coin above.
    EXPECT_TRUE(item->isInteractive());
}

} // namespace
