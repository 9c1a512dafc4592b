// The commenting character's visuals over a small screen: which kind the
// factory makes, when each kind is done (an animation's plays and minimum
// time, a still's lifetime, a slide show's pictures), the frame a still shows,
// the animation's named message once per play, the layout element and the
// effects at start and stop, and a visual without its group showing nothing.
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/MessageMap.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/MidasDudeVisualClass.h"
#include "source/game/hud/MidasDudeVisual.h"
#include "source/game/hud/MidasDudeVisualAnim.h"
#include "source/game/hud/MidasDudeVisualImage.h"
#include "source/game/hud/MidasDudeVisualSlideShow.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"
#include "ui/GenericScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The character's groups: his animations at (100, 200) inside a panel at
// (500, 300), his stills and an effect attach point beside them.
const char* const kMidasLayout = R"xml(<screen name="midas" screenSize="800, 600">
  <group name="panel" x="500" y="300">
    <group name="midasanim" x="100" y="200"/>
    <group name="stills" x="10" y="20"/>
    <group name="sparks" x="-50" y="-60"/>
  </group>
  <group name="classfx" x="5" y="6"/>
</screen>)xml";

// Counts a signal's emissions.
class Counter : public sigslot::HasSlots {
public:
    // Counts each emission of a signal with no arguments, such as a visual's done or a message
    // signal.
    void onSignal() { ++count; }
    // Fits sequenceStopped's unsigned argument and ignores it, so stops are counted the same way
    // as other signals.
    void onStopped(unsigned int) { ++count; }
    int count = 0;
};

// The fixture is itself the visual's owner: startVisual passes it to setOwner, and the visual then
// asks it for the screen to find its groups in and for the character's class, whose default effect
// attach point the effect test changes.
class MidasDudeVisualTest : public testsupport::HeadlessEngineTest, public MidasDudeVisual::IOwner {
protected:
    MidasDudeVisualTest()
    {
        // The screen below is built from "midas.xml", so the data directory must be set and the
        // file written into it before that construction.
        engine().setBaseDirectory(dir.file("data"));
        engine().setFilesOnly(true);
        dir.write("data/midas.xml", kMidasLayout);
        app.theme = theme.get();
        // "clip": 20 frames, its sequence "play" the first four at 10 per
        // second, "late" frames 10 .. 14.
        RefPtr<AnimationData> clip = new AnimationData;
        // The frames stay held in frames so the still test can compare the surface shown with
        // frames[n] by pointer.
        for (int i = 0; i < 20; ++i) {
            frames.push_back(new testsupport::TestSurface(8, 8));
            clip->addFrame(frames.back().get());
        }
        // At 10 frames per second each of "play"'s four frames lasts 0.1 s, so the frames of one
        // play take 0.4 s.
        clip->addSequence("play", 0, 4, 10.0f);
        clip->addSequence("late", 10, 15, 10.0f);
        theme->addAnimationData("clip", clip.get());
        // pic1 to pic3 feed the slide show; "face" is a plain picture, so a still naming it gets a
        // ThemedImage rather than a frame of "clip".
        for (const char* name : {"pic1", "pic2", "pic3", "face"})
            theme->addSurface(name, RefPtr<testsupport::TestSurface>(new testsupport::TestSurface(4, 4)).get());
        screen = new GenericScreen("midas.xml", theme.get());
        // The attach point used when a definition names none; the effect test sets it again in
        // each case.
        midasClass->defaultFxAttach = "classfx";
        // Every spawned effect is kept in effects, whatever name and container are asked for, so
        // tests can read its position and flags after the visual lets go of it.
        app.spawner = [this](const std::string&, engine::Container*) -> ParticleSystem* {
            effects.push_back(new ParticleSystem);
            return effects.back().get();
        };
    }

    ScreenLayout* getMidasScreen() override { return screen.get(); }
    const MidasDudeClass* getMidasClass() override { return midasClass.get(); }

    // Animations go into "midasanim", stills and slide shows into "stills"; the missing-group test
    // overwrites layoutElement afterwards.
    RefPtr<MidasDudeVisualClass> definition(int kind, const std::string& resource)
    {
        RefPtr<MidasDudeVisualClass> d = new MidasDudeVisualClass;
        d->kind = kind;
        d->resource = resource;
        d->layoutElement = kind == MidasDudeVisualClass::ANIMATION ? "midasanim" : "stills";
        return d;
    }
    // Made as the character makes it: owned, started, then restarted.
    RefPtr<MidasDudeVisual> startVisual(const MidasDudeVisualClass* d)
    {
        RefPtr<MidasDudeVisual> visual = createMidasVisual(d);
        visual->setOwner(this);
        // done is connected before start, so an emission during start or restart is counted too.
        visual->done.connect(&doneCounter, &Counter::onSignal);
        visual->start();
        visual->restart();
        return visual;
    }
    // One frame: the visual's update, then the scene's for the animation.
    void frame(MidasDudeVisual* visual, float dt)
    {
        // Advancing the AnimatedImage, as the scene would, comes after the visual's update and
        // only while the image plays; a still or slide show is only updated.
        visual->update(dt);
        if (auto* anim = dynamic_cast<MidasDudeVisualAnim*>(visual))
            if (AnimatedImage* image = anim->getAnimation())
                if (image->isPlaying())
                    image->advance(dt);
    }
    engine::Container* group(const std::string& name) { return screen->findGroup(name); }
    // A component counts as shown when FLAG_VISIBLE is not set in its mask flags; setting that
    // flag in the mask hides it.
    static bool shown(const engine::Component* c) { return !(c->getMaskFlags() & engine::Component::FLAG_VISIBLE); }

    testsupport::TempDir dir;
    testsupport::FakeVornhelmApp app;
    RefPtr<Theme> theme = new Theme;
    std::vector<RefPtr<testsupport::TestSurface>> frames;
    RefPtr<GenericScreen> screen;
    RefPtr<MidasDudeClass> midasClass = new MidasDudeClass;
    std::vector<RefPtr<ParticleSystem>> effects;
    Counter doneCounter;
};

TEST_F(MidasDudeVisualTest, TheFactoryMakesTheKindTheDefinitionNames)
{
    struct Case {
        int kind;
        const char* made;
    };
    // Kind 7 names no kind and, like the null definition checked after the loop, gives no visual;
    // a non-null visual of none of the three classes would read "other".
    for (const Case& c : {Case{MidasDudeVisualClass::SLIDESHOW, "slideshow"},
                          Case{MidasDudeVisualClass::ANIMATION, "anim"}, Case{MidasDudeVisualClass::STILL, "image"},
                          Case{7, "none"}}) {
        RefPtr<MidasDudeVisual> visual = createMidasVisual(definition(c.kind, "clip").get());
        const std::string made = dynamic_cast<MidasDudeVisualSlideShow*>(visual.get())
                                     ? "slideshow"
                                 : dynamic_cast<MidasDudeVisualAnim*>(visual.get())  ? "anim"
                                 : dynamic_cast<MidasDudeVisualImage*>(visual.get()) ? "image"
                                 : visual                                            ? "other"
                                                                                     : "none";
        EXPECT_EQ(made, c.made) << c.kind;
    }
    EXPECT_EQ(createMidasVisual(nullptr), nullptr);
}

// A play of "clip" in steps of 0.05 s lasts 0.45 s (its four frames, then the
// step that finds the last one over): the animation plays until its plays
// are used up and its minimum time has passed.
TEST_F(MidasDudeVisualTest, AnAnimationPlaysItsRepeatsAndAtLeastItsMinimumTime)
{
    struct Case {
        float repeatCount;
        float lifetime;
        int plays;
    };
    // Three plays outlast 0.1 s, so 3 stops; one play with a 4.3 s minimum needs replays, since 9
    // x 0.45 = 4.05 s falls short and 10 x 0.45 = 4.5 s does not, so 10 stops; one play and 0.1 s
    // stops once.
    for (const Case& c : {Case{3.0f, 0.1f, 3}, Case{1.0f, 4.3f, 10}, Case{1.0f, 0.1f, 1}}) {
        RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::ANIMATION, "clip");
        d->repeatCount = c.repeatCount;
        d->lifetime = c.lifetime;
        doneCounter.count = 0;
        RefPtr<MidasDudeVisual> visual = startVisual(d.get());
        auto* anim = static_cast<MidasDudeVisualAnim*>(visual.get());
        ASSERT_NE(anim->getAnimation(), nullptr);
        Counter stops;
        anim->getAnimation()->sequenceStopped.connect(&stops, &Counter::onStopped);
        // At most 400 steps of 0.05 s, 20 s in all, ending at the first done.
        for (int i = 0; i < 400 && doneCounter.count == 0; ++i)
            frame(visual.get(), 0.05f);
        EXPECT_EQ(stops.count, c.plays) << c.repeatCount << " x, at least " << c.lifetime << " s";
        EXPECT_TRUE(anim->isDone());
        visual->stop();
    }
}

TEST_F(MidasDudeVisualTest, AnAnimationSendsItsEventOncePerPlay)
{
    Counter messages;
    // The message goes out through the app's message map; this counter counts each emission of
    // "knock".
    getMessageSignal("knock", app.getMessageMap()).connect(&messages, &Counter::onSignal);

    RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::ANIMATION, "clip");
    d->repeatCount = 2.0f;
    d->animEvent = "knock";
    d->animEventFrame = 2;
    RefPtr<MidasDudeVisual> visual = startVisual(d.get());
    // Small steps: the animation rests on frame 2 for several updates.
    for (int i = 0; i < 400 && doneCounter.count == 0; ++i)
        frame(visual.get(), 0.01f);
    // With repeatCount 2 the sequence plays twice; frame 2 lasts from 0.2 to 0.3 s of a play,
    // about ten 0.01 s steps, yet gives one message per play.
    EXPECT_EQ(messages.count, 2);

    // A frame the sequence never reaches: the event goes out when the
    // visual is done, once.
    messages.count = 0;
    // Only lateVisual is updated from here on, so the done count comes from it alone.
    doneCounter.count = 0;
    RefPtr<MidasDudeVisualClass> late = definition(MidasDudeVisualClass::ANIMATION, "clip");
    late->animEvent = "knock";
    late->animEventFrame = 9;
    RefPtr<MidasDudeVisual> lateVisual = startVisual(late.get());
    // done fires again on later updates once the visual is done; waiting for three emissions shows
    // the event still goes out only once.
    for (int i = 0; i < 200 && doneCounter.count < 3; ++i)
        frame(lateVisual.get(), 0.05f);
    EXPECT_EQ(doneCounter.count, 3);
    EXPECT_EQ(messages.count, 1);
}

TEST_F(MidasDudeVisualTest, AStillShowsTheFrameItNamesAtMostTheLast)
{
    struct Case {
        int animFrame;
        const char* sequence;
        int shown;
    };
    // Frame 4 shows frames[4]; 50 is past the 20 frames and shows the last, 19; 3 in "late" counts
    // from that sequence's first frame, 10 + 3 = 13; the unknown "nosuch" counts from the clip's
    // start, frame 2.
    for (const Case& c : {Case{4, "", 4}, Case{50, "", 19}, Case{3, "late", 13}, Case{2, "nosuch", 2}}) {
        RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::STILL, "clip");
        d->animFrame = c.animFrame;
        d->animSequence = c.sequence;
        RefPtr<MidasDudeVisual> visual = startVisual(d.get());
        auto* still = static_cast<MidasDudeVisualImage*>(visual.get());
        ASSERT_NE(still->getImage(), nullptr) << c.animFrame;
        EXPECT_EQ(still->getImage()->getSurface(), frames[static_cast<size_t>(c.shown)].get())
            << c.animFrame << " " << c.sequence;
        // The still hangs in the group its definition names.
        EXPECT_EQ(still->getImage()->getParent(), group("stills"));
        visual->stop();
    }
}

TEST_F(MidasDudeVisualTest, AStillIsDoneInEveryUpdateOnceItsLifetimeHasPassed)
{
    RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::STILL, "face");
    d->lifetime = 0.25f;
    RefPtr<MidasDudeVisual> visual = startVisual(d.get());
    auto* still = static_cast<MidasDudeVisualImage*>(visual.get());
    ASSERT_NE(dynamic_cast<ThemedImage*>(still->getImage()), nullptr);
    EXPECT_TRUE(shown(still->getImage()));
    // 0.2 s is under the 0.25 s lifetime, so not done; the next 0.1 s makes 0.3 s and done fires,
    // and the update after fires it again, count 2.
    visual->update(0.2f);
    EXPECT_EQ(doneCounter.count, 0);
    visual->update(0.1f);
    visual->update(0.1f);
    EXPECT_EQ(doneCounter.count, 2);
    // Chosen again, it starts its time afresh.
    visual->restart();
    visual->update(0.2f);
    EXPECT_EQ(doneCounter.count, 2);
    visual->stop();
    // Stopping hides the still's image.
    EXPECT_FALSE(shown(still->getImage()));
}

TEST_F(MidasDudeVisualTest, ASlideShowChangesPicturesAtItsFrameTimeAndRepeats)
{
    RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::SLIDESHOW, "");
    d->slideShow = {"pic1", "pic2", "pic3"};
    d->lifetime = 0.5f;  // the frame time
    d->repeatCount = 2.0f;
    RefPtr<MidasDudeVisual> visual = startVisual(d.get());
    auto* show = static_cast<MidasDudeVisualSlideShow*>(visual.get());
    RefPtr<engine::Surface> pic1 = theme->getSurface("pic1");
    RefPtr<engine::Surface> pic2 = theme->getSurface("pic2");
    RefPtr<engine::Surface> pic3 = theme->getSurface("pic3");
    auto showing = [&]() -> engine::Surface* { return show->getPicture() ? show->getPicture()->getSurface() : nullptr; };

    visual->update(0.01f);
    // 0.01 s and then 0.46 s lie within pic1's 0.5 s; the next 0.1 s reaches 0.56 s and passes on
    // to pic2.
    EXPECT_EQ(showing(), pic1.get());
    visual->update(0.45f);
    EXPECT_EQ(showing(), pic1.get());
    visual->update(0.1f);
    EXPECT_EQ(showing(), pic2.get());
    EXPECT_EQ(group("stills")->getChildCount(), 1) << "the picture before leaves the group";
    visual->update(0.55f);
    // A further 0.55 s passes pic2's time as well.
    EXPECT_EQ(showing(), pic3.get());
    // After the last picture the second play begins with the first.
    visual->update(0.55f);
    visual->update(0.01f);
    EXPECT_EQ(showing(), pic1.get());
    EXPECT_EQ(doneCounter.count, 0);
    // Three more frame times carry the second play through pic2 and pic3 to its end: done fires
    // once and pic3 stays shown.
    for (int i = 0; i < 3; ++i)
        visual->update(0.55f);
    EXPECT_EQ(doneCounter.count, 1);
    EXPECT_EQ(showing(), pic3.get());
}

TEST_F(MidasDudeVisualTest, StartShowsTheGroupAndSpawnsEffectsAtTheAttachPoint)
{
    struct Case {
        const char* fxAttach;
        const char* classAttach;
        engine::Vector2<float> at;
    };
    // "sparks" sits at the panel's (500, 300) plus (-50, -60) = (450, 240); with no fxAttach the
    // class's "classfx" is at (5, 6); with neither, effects go to the layout element "stills", at
    // (500 + 10, 300 + 20) = (510, 320).
    for (const Case& c : {Case{"sparks", "classfx", {450.0f, 240.0f}}, Case{"", "classfx", {5.0f, 6.0f}},
                          Case{"", "", {510.0f, 320.0f}}}) {
        // midasClass persists across cases, so each case sets its attach point again.
        midasClass->defaultFxAttach = c.classAttach;
        RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::STILL, "face");
        d->fxAttach = c.fxAttach;
        d->fx = {"glint", "dust"};
        d->instaKillFx = true;
        // Hidden before start, so the check after start shows that start unhides the group.
        group("stills")->setMaskFlags(engine::Component::FLAG_VISIBLE);
        // Cleared so that only this visual's two effects are counted.
        effects.clear();
        RefPtr<MidasDudeVisual> visual = startVisual(d.get());
        EXPECT_TRUE(shown(group("stills")));
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_EQ(visual->getEffects().size(), 2u);
        for (const RefPtr<ParticleSystem>& effect : effects) {
            EXPECT_EQ(effect->getPosition().x, c.at.x) << c.fxAttach << "/" << c.classAttach;
            EXPECT_EQ(effect->getPosition().y, c.at.y) << c.fxAttach << "/" << c.classAttach;
        }
        // With instaKillFx, stop hides the group, empties the visual's list and marks each effect
        // for deletion.
        visual->stop();
        EXPECT_FALSE(shown(group("stills")));
        EXPECT_TRUE(visual->getEffects().empty());
        for (const RefPtr<ParticleSystem>& effect : effects)
            EXPECT_TRUE(effect->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
    }

    // Without "instakillfx" the effects run on by themselves.
    RefPtr<MidasDudeVisualClass> d = definition(MidasDudeVisualClass::STILL, "face");
    d->fx = {"glint"};
    effects.clear();
    RefPtr<MidasDudeVisual> visual = startVisual(d.get());
    visual->stop();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0]->getOwnFlags() & engine::Component::FLAG_DELETE_PENDING);
}

// A visual whose group is not in the screen shows nothing, and is still done
// in its time, so that the character moves on.
TEST_F(MidasDudeVisualTest, AVisualWithoutItsGroupShowsNothingAndEnds)
{
    for (int kind : {MidasDudeVisualClass::STILL, MidasDudeVisualClass::ANIMATION,
                     MidasDudeVisualClass::SLIDESHOW}) {
        // The slide show takes its one picture from slideShow and no resource; the other kinds
        // take "clip".
        RefPtr<MidasDudeVisualClass> d = definition(kind, kind == MidasDudeVisualClass::SLIDESHOW ? "" : "clip");
        d->slideShow = {"pic1"};
        d->layoutElement = "nosuchgroup";
        doneCounter.count = 0;
        RefPtr<MidasDudeVisual> visual = startVisual(d.get());
        // Twenty 0.1 s steps give each kind 2 s to end.
        for (int i = 0; i < 20; ++i)
            frame(visual.get(), 0.1f);
        EXPECT_GT(doneCounter.count, 0) << kind;
        visual->stop();
    }
    // After all three kinds, nothing was put into either real group.
    EXPECT_EQ(group("midasanim")->getChildCount(), 0);
    EXPECT_EQ(group("stills")->getChildCount(), 0);
}

} // namespace
