// Particle systems: the emission schedule, limits, delays and stops, warm-up,
// physics, fading, the kill rectangle, drawing positions, pools of particles
// and of systems, animated particles and building from files.

#include "engine/Container.h"
#include "engine/Exception.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "resources/AnimImage.h"
#include "resources/EffectMath.h"
#include "resources/Particle.h"
#include "resources/ParticleStream.h"
#include "resources/ParticleSystem.h"
#include "resources/ParticleSystemPool.h"
#include "resources/WaveModifier.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDrawContext.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::Component;
using engine::Container;
using Range = ParticleStreamDef::Range;
using Vec = engine::Vector2<float>;

namespace {

using effects::kPi;

// Fixture: a Container root owns the system under test as a child, so frame() reaches the system
// and its streams through one root->update() per step.
class ParticleFixture : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // A fixed seed makes any random pick from a range repeat between runs; most tests also use
        // ranges with equal ends.
        engine::srand(20240611);
        root = new Container;
        system = new ParticleSystem;
        root->addChild(system.get());
    }

    // A stream of still, long-lived particles of one 4 x 4 image.
    static RefPtr<ParticleStreamDef> streamDef(float emitRate = 10.0f)
    {
        // Images are put straight into the definition as 4 × 4 test surfaces, so building needs no
        // files. A 100 s life means no particle dies in the short tests unless the test changes
        // it.
        RefPtr<ParticleStreamDef> def = new ParticleStreamDef;
        def->path = "fx/dot";
        def->images.emplace_back(new testsupport::TestSurface(4, 4, "dot"));
        def->emitRate = emitRate;
        def->lifeTime = Range(100.0f, 100.0f);
        return def;
    }

    // Builds the fixture's system of the given streams and starts it.
    void build(std::initializer_list<ParticleStreamDef*> streams, float autoStop = -1.0f, float warmup = 0.0f)
    {
        // build() may be called again on the same fixture system, which the kill-rectangle test
        // does to rebuild it with a changed definition; start() always follows the build.
        RefPtr<ParticleSystemDef> def = new ParticleSystemDef;
        def->autoStop = autoStop;
        def->warmup = warmup;
        for (ParticleStreamDef* s : streams)
            def->addStream(s);
        ASSERT_TRUE(system->build(*def));
        system->start();
    }

    // Streams are indexed in the order their definitions were added.
    ParticleStream* stream(int i = 0) { return system->getStream(i); }

    void frame(float dt)
    {
        // The update context carries only the time step; dt is the time the frame advances
        // everything by.
        engine::UpdateContext context;
        context.timeStep = dt;
        root->update(&context);
    }

    // Live counts after each of n frames of dt.
    std::vector<int> live(int n, float dt, int streamIndex = 0)
    {
        // One count per frame, taken after that frame's update, for the chosen stream.
        std::vector<int> counts;
        for (int i = 0; i < n; ++i) {
            frame(dt);
            counts.push_back(stream(streamIndex)->getLiveCount());
        }
        return counts;
    }

    RefPtr<Container> root;
    RefPtr<ParticleSystem> system;
};

using Counts = std::vector<int>;

} // namespace

// --- emission -------------------------------------------------------------------

TEST_F(ParticleFixture, FreshStreamEmitsOnItsCreditSchedule)
{
    // At 10/s a 0.05 s frame adds 0.5 credit, and whole units of credit are spent on particles, so
    // with the starting credit of 1 the live count rises every other frame.
    build({streamDef(10.0f).get()});
    // Class names are checked for both the stream and the system.
    EXPECT_EQ(stream()->getClassName(), "ParticleStream");
    EXPECT_EQ(system->getClassName(), "ParticleSystem");
    // Credit 1.5 -> 0.5, 1.0 -> 0, 0.5, 1.0 -> 0, ...
    EXPECT_EQ(live(8, 0.05f), (Counts{1, 2, 2, 3, 3, 4, 4, 5}));
}

TEST_F(ParticleFixture, MaxParticlesHoldsTheCreditUntilThereIsRoom)
{
    // maxParticles 3 caps the pool at 3. Credit keeps growing while the pool is full: 1 + 10
    // frames × 2 - 3 emitted = 18.
    RefPtr<ParticleStreamDef> def = streamDef(20.0f);
    def->maxParticles = 3;
    def->lifeTime = Range(0.95f, 0.95f);
    build({def.get()});
    EXPECT_EQ(stream()->getPoolSize(), 3);
    EXPECT_EQ(live(10, 0.1f), (Counts(10, 3)));
    EXPECT_FLOAT_EQ(stream()->getEmitCredit(), 18.0f);
    // The three die together; the next frame fills the room at once.
    frame(0.1f);
    // Worked: 18 + 2 - 3 new = 17. The new particles are aged in the frame that emits them, so
    // lifeLeft is 0.95 - 0.1 = 0.85.
    EXPECT_EQ(stream()->getLiveCount(), 3);
    EXPECT_FLOAT_EQ(stream()->getEmitCredit(), 17.0f);
    EXPECT_NEAR(stream()->getLiveParticle(0)->lifeLeft, 0.85f, 1e-5f);
}

TEST_F(ParticleFixture, NoFreeParticleStopsTheEmissionAndKeepsTheCredit)
{
    // Rate 2 with 1 s lives gives a pool of 4; one 2 s frame brings credit to 1 + 2 × 2 = 5, and
    // the unspent unit stays as credit.
    RefPtr<ParticleStreamDef> def = streamDef(2.0f);
    def->lifeTime = Range(1.0f, 1.0f);
    build({def.get()});
    ASSERT_EQ(stream()->getPoolSize(), 4);  // trunc(1 x 2 x 1.5 + 1)
    frame(2.0f);                            // 5 owed, 4 to give
    EXPECT_EQ(stream()->getLiveCount(), 4);
    EXPECT_FLOAT_EQ(stream()->getEmitCredit(), 1.0f);
}

TEST_F(ParticleFixture, PooledParticlesAreReusedAfterTheyDie)
{
    // Five pool slots (0.3 × 10 × 1.5 + 1), each particle living 0.3 s, so across 60 frames of 0.1
    // s the same objects keep being reused.
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->lifeTime = Range(0.3f, 0.3f);
    build({def.get()});
    std::set<Particle*> pool;
    for (int i = 0; i < stream()->getPoolSize(); ++i)
        pool.insert(stream()->getPooledParticle(i));
    ASSERT_EQ(pool.size(), 5u);  // trunc(0.3 x 10 x 1.5 + 1)
    std::set<Particle*> seen;
    for (int f = 0; f < 60; ++f) {
        frame(0.1f);
        for (int i = 0; i < stream()->getLiveCount(); ++i) {
            Particle* p = stream()->getLiveParticle(i);
            // Every live particle must be one of the pool's original objects; no new ones are
            // created while running.
            EXPECT_TRUE(pool.count(p)) << "frame " << f;
            EXPECT_EQ(p->getRefCount(), 2);  // the pool's and the stream's
            seen.insert(p);
        }
        ASSERT_LE(stream()->getLiveCount(), 5);
    }
    // All five pooled particles have been used at least once over the 60 frames.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ParticleFixture, PoolSizeIsCappedWithAWarning)
{
    // Worked: 1 s × 100000/s × 1.5 + 1 = 150001 wanted; the warning logs both figures.
    RefPtr<ParticleStreamDef> def = streamDef(100000.0f);
    def->lifeTime = Range(1.0f, 1.0f);
    build({def.get()});
    EXPECT_EQ(stream()->getPoolSize(), ParticleStreamDef::kMaxPoolSize);
    EXPECT_TRUE(engine().logContains("WARNING: ParticleStream pool of 150001 particles cut to 4096"));
}

TEST_F(ParticleFixture, ParticleWithoutLifeDiesAtOnce)
{
    // A zero life makes each particle die in the frame it is emitted, yet the stream goes on
    // emitting.
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->lifeTime = Range(0.0f, 0.0f);
    build({def.get()});
    EXPECT_EQ(live(5, 0.1f), (Counts(5, 0)));
    EXPECT_TRUE(stream()->isEmitting());
}

// --- delays and stops ------------------------------------------------------------

TEST_F(ParticleFixture, StartDelayHoldsEmissionBackWhileReportingPlaying)
{
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->startDelay = 0.5f;
    // A system built but never started reports not playing and already finished.
    RefPtr<ParticleSystem> idle = new ParticleSystem;
    RefPtr<ParticleSystemDef> sys = new ParticleSystemDef;
    sys->addStream(def.get());
    idle->build(*sys);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_TRUE(idle->isFinished());  // never started: nothing to wait for

    build({def.get()});
    EXPECT_TRUE(system->isPlaying());
    EXPECT_FALSE(system->isFinished());
    // Two frames of 0.2 s take the 0.5 s delay only to 0.1 left: nothing is emitted, yet the
    // stream reports playing.
    EXPECT_EQ(live(2, 0.2f), (Counts{0, 0}));
    EXPECT_TRUE(stream()->isPlaying());
    EXPECT_FALSE(stream()->isEmitting());
    frame(0.2f);  // the delay runs out: this frame emits (credit 1 + 2)
    EXPECT_EQ(stream()->getLiveCount(), 3);
}

TEST_F(ParticleFixture, StartDelayRunningOutAtExactlyZeroStillStartsEmitting)
{
    // At 4/s a 0.25 s frame adds 1 credit. The delay hits exactly 0 after two frames, and that
    // frame emits already: 1 + 1 = 2, then 3.
    RefPtr<ParticleStreamDef> def = streamDef(4.0f);
    def->startDelay = 0.5f;
    build({def.get()});
    EXPECT_EQ(live(3, 0.25f), (Counts{0, 2, 3}));
}

TEST_F(ParticleFixture, StreamAutoStopEmitsItsLastFrameThenFinishes)
{
    // The stop after 0.5 s also sets the pool: 1.2 × 4 × 0.5 + 1 = 3.4, truncated to 3.
    RefPtr<ParticleStreamDef> def = streamDef(4.0f);
    def->autoStop = 0.5f;
    def->lifeTime = Range(1.2f, 1.2f);
    build({def.get()});
    EXPECT_EQ(stream()->getPoolSize(), 3);  // the stop cuts the span: trunc(1.2 x 4 x 0.5 + 1)
    EXPECT_EQ(live(2, 0.25f), (Counts{2, 3}));
    EXPECT_FALSE(stream()->isPlaying());
    // A stream that has stopped emitting does not finish the system while its particles still
    // live.
    EXPECT_FALSE(system->isFinished());
    EXPECT_EQ(live(5, 0.25f), (Counts{3, 3, 3, 1, 0}));
    EXPECT_TRUE(system->isFinished());
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleFixture, SystemAutoStopStopsEveryStream)
{
    // Two streams at 4 and 8/s under a system stop of 0.4 s. The first 0.25 s frame emits 2 and 3;
    // in the second the system's timer goes below zero before the streams emit, so the counts stay
    // 2 and 3.
    build({streamDef(4.0f).get(), streamDef(8.0f).get()}, 0.4f);
    frame(0.25f);
    EXPECT_TRUE(system->isRunning());
    frame(0.25f);  // 0.4 - 0.5 < 0: stopped before the streams emit
    EXPECT_FALSE(system->isRunning());
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(stream(0)->getLiveCount(), 2);
    EXPECT_EQ(stream(1)->getLiveCount(), 3);
}

TEST_F(ParticleFixture, FinishedSystemFlaggedToDeleteItselfLeavesItsParent)
{
    RefPtr<ParticleStreamDef> def = streamDef(4.0f);
    def->autoStop = 0.25f;
    def->lifeTime = Range(0.3f, 0.3f);
    build({def.get()});
    // With this flag set the system removes itself from its parent once finished: the stream stops
    // after 0.25 s and its 0.3 s particles are gone within four frames.
    system->setFlags(Component::FLAG_DELETE_WHEN_FINISHED);
    for (int i = 0; i < 4; ++i)
        frame(0.25f);
    EXPECT_EQ(root->getChildCount(), 0);
}

// --- warm-up, physics and looks ------------------------------------------------

TEST_F(ParticleFixture, WarmUpEmitsAndAgesInOneStepWhereTheSceneUpdateWould)
{
    // The emitter sits at 30 + 100, 50 in the scene. One second of warm-up at 10/s gives 10 + the
    // starting credit = 11 particles, all moved 20 px in one step to (150, 50) and all aged by the
    // whole second, so lifeLeft is 5 - 1 = 4.
    RefPtr<Container> layer = new Container;
    layer->setPosition(30.0f, 0.0f);
    root->addChild(layer.get());
    layer->addChild(system.get());
    system->setPosition(100.0f, 50.0f);
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->lifeTime = Range(5.0f, 5.0f);
    def->velocityX = Range(20.0f, 20.0f);
    build({def.get()}, -1.0f, 1.0f);
    ASSERT_EQ(stream()->getLiveCount(), 11);  // 10 x 1 s plus the starting credit
    for (int i = 0; i < 11; ++i) {
        Particle* p = stream()->getLiveParticle(i);
        EXPECT_NEAR(p->lifeLeft, 4.0f, 1e-5f);
        EXPECT_EQ(p->getPosition(), (Vec(150.0f, 50.0f)));
    }
    // A frame later, new particles start at the same emitter.
    frame(0.1f);
    // The newest particle starts at the emitter and moves 20 × 0.1 = 2 px: 130 + 2 = 132.
    Particle* newest = stream()->getLiveParticle(stream()->getLiveCount() - 1);
    EXPECT_EQ(newest->getPosition(), (Vec(132.0f, 50.0f)));
}

TEST_F(ParticleFixture, ParticlesMoveTurnScaleAndFade)
{
    // At 0.5/s only the starting credit gives a particle within 1 s. Worked: the speed along its
    // turned direction gains 2 from acceleration and 5 from force, 10 + 2 + 5 = 17; positionX adds
    // the 3 px offset.
    RefPtr<ParticleStreamDef> def = streamDef(0.5f);
    def->lifeTime = Range(2.0f, 2.0f);
    def->velocityX = Range(10.0f, 10.0f);
    def->emissionAngle = Range(kPi / 2.0f, kPi / 2.0f);  // turns (10, 0) to (0, 10)
    def->acceleration = Range(2.0f, 2.0f);
    def->force = Vec(0.0f, 5.0f);
    def->positionX = Range(3.0f, 3.0f);
    def->startScale = Range(1.0f, 1.0f);
    def->endScale = Range(3.0f, 3.0f);
    def->opacityConstant = false;
    def->endOpacity = Range(0.0f, 0.0f);
    def->rotation = Range(45.0f, 45.0f);
    def->spin = Range(90.0f, 90.0f);
    build({def.get()});
    frame(1.0f);
    ASSERT_EQ(stream()->getLiveCount(), 1);
    Particle* p = stream()->getLiveParticle(0);
    EXPECT_NEAR(p->velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p->velocity.y, 17.0f, 1e-4f);
    EXPECT_NEAR(p->getPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(p->getPosition().y, 17.0f, 1e-4f);
    // Degrees are converted to radians: 45° plus 90°/s × 1 s gives π/4 + π/2.
    EXPECT_NEAR(p->getRotation(), kPi / 4.0f + kPi / 2.0f, 1e-5f);  // start rotation plus spin
    // Halfway through a 2 s life scale runs linearly from 1 to 3, giving 2, and opacity from 1 to
    // 0, giving 0.5.
    EXPECT_NEAR(p->getScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(p->getAlpha(), 0.5f, 1e-5f);
}

TEST_F(ParticleFixture, OpacityKeysMultiplyTheFade)
{
    // The fade and the key value are multiplied, with key times taken as a fraction of the life.
    // Worked: at 1 s, 0.5 × 0.5 = 0.25; at 1.9 s, 0.05 × 0.05 = 0.0025.
    RefPtr<ParticleStreamDef> def = streamDef(0.5f);
    def->lifeTime = Range(2.0f, 2.0f);
    def->opacityConstant = false;
    def->endOpacity = Range(0.0f, 0.0f);
    def->opacityKeys = {InterpolatorKey<float>(0.0f, 1.0f), InterpolatorKey<float>(1.0f, 0.0f)};
    build({def.get()});
    frame(1.0f);
    ASSERT_EQ(stream()->getLiveCount(), 1);
    EXPECT_NEAR(stream()->getLiveParticle(0)->getAlpha(), 0.25f, 1e-5f);
    frame(0.9f);
    EXPECT_NEAR(stream()->getLiveParticle(0)->getAlpha(), 0.0025f, 1e-5f);
}

TEST_F(ParticleFixture, AlignedParticlesFaceTheirMotion)
{
    // Velocity (-10, 10) points left, so the angle is atan(10 / -10) + π = 3π/4, plus the base 90°
    // = π/2.
    RefPtr<ParticleStreamDef> def = streamDef(0.5f);
    def->alignToVelocity = true;
    def->rotation = Range(90.0f, 90.0f);
    def->velocityX = Range(-10.0f, -10.0f);
    def->velocityY = Range(10.0f, 10.0f);
    build({def.get()});
    frame(0.1f);
    Particle* p = stream()->getLiveParticle(0);
    // atan(-1) + pi for a leftward motion, plus the base rotation.
    EXPECT_NEAR(p->getRotation(), -kPi / 4.0f + kPi + kPi / 2.0f, 1e-5f);
    p->velocity = Vec(0.0f, 0.05f);  // too slow to turn
    frame(0.1f);
    EXPECT_NEAR(p->getRotation(), -kPi / 4.0f + kPi + kPi / 2.0f, 1e-5f);
    // A speed of 5 turns the particle again: straight down gives π/2, plus the base π/2.
    p->velocity = Vec(0.0f, 5.0f);
    frame(0.1f);
    EXPECT_NEAR(p->getRotation(), kPi / 2.0f + kPi / 2.0f, 1e-5f);
}

TEST_F(ParticleFixture, BlackHolePullsTowardsItsPoint)
{
    // The hole's point is relative to the emitter at (10, 0), so it pulls straight along y.
    // Worked: 50 px/s² for 1 s gives velocity 50 and, moved with the new velocity, y 50, while x
    // stays 10.
    system->setPosition(10.0f, 0.0f);
    RefPtr<ParticleStreamDef> def = streamDef(0.5f);
    def->blackHole = true;
    def->blackHolePos = Vec(0.0f, 100.0f);
    def->blackHoleAccel = 50.0f;
    build({def.get()});
    frame(1.0f);
    Particle* p = stream()->getLiveParticle(0);
    EXPECT_NEAR(p->velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p->velocity.y, 50.0f, 1e-4f);
    EXPECT_NEAR(p->getPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(p->getPosition().y, 50.0f, 1e-4f);
}

TEST_F(ParticleFixture, JitterGivesEachParticleAFreshWave)
{
    // With one pool slot and a 0.05 s life the single particle dies and is emitted again every 0.1
    // s frame, and an X amplitude alone is enough to give it a WaveModifier.
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->maxParticles = 1;
    def->lifeTime = Range(0.05f, 0.05f);
    def->jitterAmplitudeX = Range(3.0f, 3.0f);
    build({def.get()});
    frame(0.1f);
    Particle* p = stream()->getLiveParticle(0);
    ASSERT_EQ(p->getModifiers().size(), 1u);
    auto* wave = dynamic_cast<WaveModifier*>(p->getModifiers()[0]);
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->getAmplitudeX(), 3.0f);
    // The wave clock equals the one frame that emitted the particle.
    EXPECT_FLOAT_EQ(wave->getTime(), 0.1f);
    frame(0.1f);  // dies, comes back with a new wave whose clock starts over
    ASSERT_EQ(stream()->getLiveCount(), 1);
    ASSERT_EQ(p->getModifiers().size(), 1u);
    wave = dynamic_cast<WaveModifier*>(p->getModifiers()[0]);
    ASSERT_NE(wave, nullptr);
    // The clock reads 0.1 again, not 0.2: a fresh wave replaced the old one.
    EXPECT_FLOAT_EQ(wave->getTime(), 0.1f);
}

TEST_F(ParticleFixture, JitterFromAnEarlierLifeNeverCarriesOver)
{
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->maxParticles = 1;
    build({def.get()});
    Particle* p = stream()->getPooledParticle(0);
    // A modifier added by hand to a pooled particle before its emission is cleared when the stream
    // emits it.
    p->addModifier(new WaveModifier(1.0f, 1.0f, 5.0f, 5.0f, 0.0f));
    frame(0.1f);
    ASSERT_EQ(stream()->getLiveParticle(0), p);
    EXPECT_TRUE(p->getModifiers().empty());
}

TEST_F(ParticleFixture, StreamLooksReachTheParticles)
{
    // Two images are used in turn by pool index, i % 2. smoothing 1 shows up as blend mode 1, and
    // the stream's colour mode is copied as it is.
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->colorMode = engine::DrawState::kColorAdd;
    def->smoothing = 1;
    def->images.emplace_back(new testsupport::TestSurface(2, 2, "other"));
    build({def.get()});
    EXPECT_EQ(stream()->getColorMode(), engine::DrawState::kColorAdd);
    for (int i = 0; i < stream()->getPoolSize(); ++i) {
        Particle* p = stream()->getPooledParticle(i);
        EXPECT_EQ(p->getBlendMode(), 1);
        ASSERT_EQ(p->getChildCount(), 1);
        auto* image = dynamic_cast<engine::Image*>(p->getChild(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getSurface(), def->images[static_cast<std::size_t>(i % 2)].get());  // round the images
        // Every pooled particle is marked with dirty bounds after the build.
        EXPECT_TRUE(p->getMaskFlags() & Component::FLAG_BOUNDS_DIRTY);
    }
}

// --- kill rectangle and drawing positions ---------------------------------------------

TEST_F(ParticleFixture, KillRectangleIsRelativeToTheEmitterInTheParticlesCoordinates)
{
    // The emitter is at 200 + 100, 100 in the scene, but the kill rectangle is compared relative
    // to the emitter: 30 px/s × 0.1 s gives 3, 6, 9, 12 px, and the particle is gone once past 10.
    RefPtr<Container> layer = new Container;
    layer->setPosition(200.0f, 0.0f);
    root->addChild(layer.get());
    layer->addChild(system.get());
    system->setPosition(100.0f, 100.0f);
    RefPtr<ParticleStreamDef> def = streamDef(1.0f);
    def->velocityX = Range(30.0f, 30.0f);
    build({def.get()});
    // Bounds set on the system after build take the place of the definition's bounds.
    system->setBounds(engine::Rect<int>(-10, -10, 10, 10));
    // At 3, 6, 9, 12 pixels from the emitter: gone once past 10.
    EXPECT_EQ(live(5, 0.1f), (Counts{1, 1, 1, 1, 0}));

    // Group-relative particles are compared in the stream's own coordinates.
    def->groupRelative = 1;
    // Rebuilding the same system with groupRelative set; the bounds have to be set again after the
    // new build.
    build({def.get()});
    system->setBounds(engine::Rect<int>(-10, -10, 10, 10));
    EXPECT_EQ(live(5, 0.1f), (Counts{1, 1, 1, 1, 0}));
}

TEST_F(ParticleFixture, KillRectangleFollowsParticlesPlacedOnAParent)
{
    // With parent "hero" the particles are placed in hero's coordinates: x = 100 - 500 + 3, y =
    // 100 - 40. The kill rectangle still follows the emitter, so the particle dies past 10 px on
    // the fourth frame.
    RefPtr<Container> hero = new Container;
    hero->setPosition(500.0f, 40.0f);
    root->addChild(hero.get());
    engine().setNamedComponent("hero", hero.get());
    system->setPosition(100.0f, 100.0f);
    RefPtr<ParticleStreamDef> def = streamDef(1.0f);
    def->parent = "hero";
    def->velocityX = Range(30.0f, 30.0f);
    def->bounds = engine::Rect<int>(-10, -10, 10, 10);
    build({def.get()});
    EXPECT_EQ(stream()->getParentComponent(), hero.get());
    frame(0.1f);
    Particle* p = stream()->getLiveParticle(0);
    EXPECT_EQ(p->parentComponent, hero.get());
    EXPECT_NEAR(p->getPosition().x, 100.0f - 500.0f + 3.0f, 1e-4f);
    EXPECT_NEAR(p->getPosition().y, 100.0f - 40.0f, 1e-4f);
    EXPECT_EQ(live(4, 0.1f), (Counts{1, 1, 1, 0}));
    // The name is registered for the whole engine, so it is removed before the test ends.
    engine().removeNamedComponent("hero");
}

TEST_F(ParticleFixture, ParticlesAreDrawnAtTheirScenePositionWhereverTheStreamMoves)
{
    // A loose particle stays where it was emitted in the scene, while a group-relative one moves
    // with its stream. After moving the system by 100 px the loose one is still drawn at (40, 30)
    // and the grouped one at 145.
    RefPtr<ParticleStreamDef> loose = streamDef(0.5f);
    RefPtr<ParticleStreamDef> grouped = streamDef(0.5f);
    grouped->groupRelative = 1;
    grouped->positionX = Range(5.0f, 5.0f);
    system->setPosition(40.0f, 30.0f);
    build({loose.get(), grouped.get()});
    frame(1.0f);
    ASSERT_EQ(stream(0)->getLiveCount(), 1);
    ASSERT_EQ(stream(1)->getLiveCount(), 1);

    // Records each blit's drawing origin in draw order, which follows the stream order.
    auto origins = [&] {
        testsupport::RecordingDrawContext dc;
        root->drawContent(&dc);
        std::vector<Vec> at;
        for (const auto& op : dc.blits())
            at.push_back(op.at());
        return at;
    };
    EXPECT_EQ(origins(), (std::vector<Vec>{Vec(40.0f, 30.0f), Vec(45.0f, 30.0f)}));
    system->setPosition(140.0f, 30.0f);
    EXPECT_EQ(origins(), (std::vector<Vec>{Vec(40.0f, 30.0f), Vec(145.0f, 30.0f)}));
}

// --- building ------------------------------------------------------------------------------

TEST_F(ParticleFixture, StreamWithoutImagesIsAFatalError)
{
    // A stream without images makes build throw engine::Exception and log the path root. Animation
    // mode looks its images up by path and fails with a different message.
    RefPtr<ParticleStreamDef> def = streamDef();
    def->path = "fx/none";
    def->images.clear();
    RefPtr<ParticleSystemDef> sys = new ParticleSystemDef;
    sys->addStream(def.get());
    EXPECT_THROW(system->build(*sys), engine::Exception);
    EXPECT_TRUE(engine().logContains(
        "ParticleStream can't load any specified images or images not specified. (root: \"fx/none\")"));

    def->imageMode = ParticleStreamDef::IMAGES_ANIMATION;
    EXPECT_THROW(system->build(*sys), engine::Exception);
    EXPECT_TRUE(engine().logContains("ParticleStream Animation could not find images with root \"fx/none\""));
}

TEST_F(ParticleFixture, AnimatedParticlesPlayTheStreamsFrames)
{
    // Three numbered files become a three-frame animation played at 10 frames/s. Worked: after
    // 0.15 s the frame is 1.5, index 1; after 0.35 s it is 3.5, which wraps to 0.5, index 0.
    testsupport::TempDir dir;
    for (const char* name : {"fx/spark0.png", "fx/spark1.png", "fx/spark2.png"})
        dir.write(name, "x");
    engine().setBaseDirectory(dir.path());
    engine().setFilesOnly(true);
    RefPtr<ParticleStreamDef> def = streamDef(0.5f);
    def->images.clear();
    def->path = "fx/spark";
    def->imageMode = ParticleStreamDef::IMAGES_ANIMATION;
    def->animRate = 10.0f;
    build({def.get()});
    auto* frames = dynamic_cast<AnimImage*>(stream()->getPooledParticle(0)->getChild(0));
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->getFrameCount(), 3);
    EXPECT_TRUE(frames->isPlaying());
    EXPECT_TRUE(frames->isLooping());
    EXPECT_FLOAT_EQ(frames->getSpeed(), 10.0f);
    frame(0.15f);
    auto* shown = dynamic_cast<AnimImage*>(stream()->getLiveParticle(0)->getChild(0));
    EXPECT_EQ(shown->getSelectedIndex(), 1);
    frame(0.2f);
    EXPECT_EQ(shown->getSelectedIndex(), 0);  // 3.5 wraps to 0.5
}

TEST_F(ParticleFixture, SystemLoadsAParticleFile)
{
    testsupport::TempDir dir;
    // load() parses the file, names the system after its path and builds it. The pool is 7, and
    // pooled particle 1 shows glow1.png because images are used in turn. start() then runs the 0.5
    // s warm-up: 4 × 0.5 + 1 = 3.
    dir.write("fx/glow0.png", "x");
    dir.write("fx/glow1.png", "x");
    dir.write("fx/glow.xml", R"xml(<particleSystem autoStop="2" warmup="0.5">
  <particleStream emitRate="4">
    <particleLife lifeTime="1"/>
    <resource path="fx/glow" alphaType="alphaAdd"/>
  </particleStream>
</particleSystem>)xml");
    engine().setBaseDirectory(dir.path());
    engine().setFilesOnly(true);
    ASSERT_TRUE(system->load("fx/glow.xml"));
    EXPECT_EQ(system->getName(), "fx/glow.xml");
    EXPECT_FLOAT_EQ(system->getAutoStop(), 2.0f);
    EXPECT_FLOAT_EQ(system->getWarmup(), 0.5f);
    ASSERT_EQ(system->getStreamCount(), 1);
    EXPECT_EQ(stream()->getPoolSize(), 7);  // trunc(1 x 4 x 1.5 + 1)
    auto* image = dynamic_cast<engine::Image*>(stream()->getPooledParticle(1)->getChild(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSurface()->getName(), "fx/glow1.png");
    EXPECT_EQ(image->getSurface()->getAlphaMode(), engine::ALPHA_ADDITIVE);
    system->start();
    EXPECT_EQ(stream()->getLiveCount(), 3);  // warm-up: 4 x 0.5 plus the starting credit

    RefPtr<ParticleSystem> missing = new ParticleSystem;
    // A missing file makes load() return false instead of throwing.
    EXPECT_FALSE(missing->load("fx/none.xml"));
}

// --- pools of systems ----------------------------------------------------------------

TEST_F(ParticleFixture, PoolRecyclesSystemsItsUsersLetGo)
{
    // The pool is made with two systems built ahead. A third acquire with none free builds
    // another, and the in-use count becomes 3.
    RefPtr<ParticleStreamDef> def = streamDef(10.0f);
    def->parent = "hero";
    RefPtr<ParticleSystemDef> sys = new ParticleSystemDef;
    sys->addStream(def.get());
    RefPtr<Container> hero = new Container;
    engine().setNamedComponent("hero", hero.get());

    RefPtr<ParticleSystemPool> pool = new ParticleSystemPool(2, sys.get());
    EXPECT_EQ(pool->getFreeCount(), 2u);
    RefPtr<ParticleSystem> a = pool->acquire();
    RefPtr<ParticleSystem> b = pool->acquire();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // None free and none let go: the pool builds another.
    RefPtr<ParticleSystem> c = pool->acquire();
    ASSERT_TRUE(c);
    EXPECT_EQ(pool->getInUseCount(), 3u);

    // a runs in the scene, then its user lets it go.
    root->addChild(a.get());
    a->start();
    frame(0.5f);
    ASSERT_GT(a->getStream(0)->getLiveCount(), 0);
    ASSERT_EQ(a->getStream(0)->getParentComponent(), hero.get());
    ParticleSystem* recycled = a.get();
    root->removeChild(recycled);
    // After the scene and the user drop it, the next acquire returns the same object reset: not
    // running, no live particles, no parent component and emit credit back at the starting 1.
    a = nullptr;

    RefPtr<ParticleSystem> again = pool->acquire();
    EXPECT_EQ(again.get(), recycled);
    EXPECT_FALSE(again->isRunning());
    EXPECT_EQ(again->getStream(0)->getLiveCount(), 0);
    EXPECT_FALSE(again->isPlaying());
    EXPECT_EQ(again->getStream(0)->getParentComponent(), nullptr);
    EXPECT_FLOAT_EQ(again->getStream(0)->getEmitCredit(), 1.0f);
    engine().removeNamedComponent("hero");
}
