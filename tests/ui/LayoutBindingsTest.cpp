// The screen layout elements that build no component: modifiers (and their
// random start times), blit effects and key actions.
#include "engine/Random.h"
#include "engine/WaveFx.h"
#include "resources/RotateModifier.h"
#include "resources/ScaleModifier.h"
#include "resources/WaveModifier.h"
#include "tests/ui/LayoutFixture.h"
#include "ui/ScreenDocHandler.h"

#include <gmock/gmock.h>

#include <numbers>
#include <string>

using ::testing::HasSubstr;

namespace {

using LayoutBindings = uitest::LayoutTest;

} // namespace

// Each type reads its own attributes. The phase becomes the start time, the scale's unset y period
// stays 1, and an angle of 90 degrees is stored as pi/2 radians. A modifier without a name gets
// the default name WM.
TEST_F(LayoutBindings, ModifiersOfEachTypeTakeTheirSettings)
{
    RefPtr<ScreenLayout> layout =
        load("<modifier name='sway' type='wave' xPeriod='2' yPeriod='3' xAmplitude='4' yAmplitude='5' phase='6'/>"
             "<modifier name='pulse' type='scale' xPeriod='2' minX='0.5' maxX='1.5' minY='0.8' maxY='1.2' phase='1'/>"
             "<modifier name='spin' type='rotate' rate='0.5' angle='90' phase='2'/><modifier type='wave'/>");
    auto* wave = dynamic_cast<WaveModifier*>(layout->findModifier("sway"));
    ASSERT_NE(wave, nullptr);
    EXPECT_FLOAT_EQ(wave->getPeriodX(), 2.0f);
    EXPECT_FLOAT_EQ(wave->getPeriodY(), 3.0f);
    EXPECT_FLOAT_EQ(wave->getAmplitudeX(), 4.0f);
    EXPECT_FLOAT_EQ(wave->getAmplitudeY(), 5.0f);
    EXPECT_FLOAT_EQ(wave->getTime(), 6.0f);
    auto* scale = dynamic_cast<ScaleModifier*>(layout->findModifier("pulse"));
    ASSERT_NE(scale, nullptr);
    EXPECT_FLOAT_EQ(scale->getPeriodX(), 2.0f);
    EXPECT_FLOAT_EQ(scale->getPeriodY(), 1.0f);
    EXPECT_FLOAT_EQ(scale->getTime(), 1.0f);
    auto* rotate = dynamic_cast<RotateModifier*>(layout->findModifier("spin"));
    ASSERT_NE(rotate, nullptr);
    EXPECT_FLOAT_EQ(rotate->getTurnsPerSecond(), 0.5f);
    EXPECT_FLOAT_EQ(rotate->getStartAngle(), std::numbers::pi_v<float> / 2.0f);
    EXPECT_NE(dynamic_cast<WaveModifier*>(layout->findModifier("WM")), nullptr) << "the default name";
}

// The first declaration of a name is kept. The unknown type spin builds nothing but still claims
// n, so the later rotate is dropped and c gets no modifier. Elements a and b share the one scale
// modifier.
TEST_F(LayoutBindings, TheFirstModifierOfANameWinsEvenWhenItIsNone)
{
    RefPtr<ScreenLayout> layout =
        load("<modifier name='m' type='scale'/><modifier name='m' type='wave'/>"
             "<modifier name='n' type='spin'/><modifier name='n' type='rotate'/>"
             "<rect name='a' modifier='m'/><rect name='b' modifier='m'/><rect name='c' modifier='n'/>");
    EXPECT_NE(dynamic_cast<ScaleModifier*>(layout->findModifier("m")), nullptr);
    EXPECT_TRUE(layout->hasModifierName("n"));
    EXPECT_EQ(layout->findModifier("n"), nullptr);
    EXPECT_TRUE(layout->findComponent("c")->getModifiers().empty());
    ASSERT_EQ(layout->findComponent("a")->getModifiers().size(), 1u);
    EXPECT_EQ(layout->findComponent("a")->getModifiers()[0], layout->findComponent("b")->getModifiers()[0])
        << "one shared motion";
}

// The second rand after seeding 1234 is recorded first. After reseeding, the given modifier still
// takes the first draw despite its phase, and the drawn one takes the second, scaled to 0 to 100.
// For example, a draw of 16383 gives about 50.
TEST_F(LayoutBindings, EveryModifierDrawsItsRandomStartEvenWithAPhase)
{
    engine::srand(1234);
    engine::rand();
    const int second = engine::rand();
    engine::srand(1234);
    RefPtr<ScreenLayout> layout =
        load("<modifier name='given' type='wave' phase='3'/><modifier name='drawn' type='wave'/>");
    EXPECT_FLOAT_EQ(dynamic_cast<WaveModifier*>(layout->findModifier("given"))->getTime(), 3.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<WaveModifier*>(layout->findModifier("drawn"))->getTime(),
                    static_cast<float>(second) / 32767.0f * 100.0f);
}

// The width attribute becomes the wave's height and the height attribute its row count. An unnamed
// wave is called BFX and defaults to 10 rows and a height of 5. The unknown type blur builds
// nothing. 100000 rows are cut to kMaxWaveSamples, and the cut is logged.
TEST_F(LayoutBindings, WaveBlitEffectsTakePeriodAmplitudeAndRows)
{
    engine().clearLog();
    RefPtr<ScreenLayout> layout =
        load("<bltFx name='ripple' type='wave' period='3' width='7' height='40'/><bltFx type='wave'/>"
             "<bltFx name='other' type='blur'/><bltFx name='tall' type='wave' height='100000'/>"
             "<rect name='r' bltFx='ripple'/>");
    auto* ripple = dynamic_cast<engine::WaveFx*>(layout->findBltFx("ripple"));
    ASSERT_NE(ripple, nullptr);
    EXPECT_FLOAT_EQ(ripple->period, 3.0f);
    EXPECT_FLOAT_EQ(ripple->height, 7.0f);
    EXPECT_EQ(ripple->sampleCount, 40);
    EXPECT_EQ(ripple->table.size(), 40u);
    auto* plain = dynamic_cast<engine::WaveFx*>(layout->findBltFx("BFX"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->table.size(), 10u);
    EXPECT_FLOAT_EQ(plain->height, 5.0f);
    EXPECT_EQ(layout->findBltFx("other"), nullptr);
    EXPECT_EQ(layout->findComponent("r")->getEffect(), ripple);
    auto* tall = dynamic_cast<engine::WaveFx*>(layout->findBltFx("tall"));
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->table.size(), static_cast<std::size_t>(ScreenDocHandler::kMaxWaveSamples));
    EXPECT_THAT(engine().getLog(), HasSubstr("the wave \"tall\" is cut to 4096 rows"));
}

TEST_F(LayoutBindings, KeyActionsReadTheKeyByType)
{
    // Letters bind their upper-case code, so q and Q both give 81. A longer word binds its first
    // letter, so Enter gives 69, the same as E. With type code, the key is read as a number:
    // non-numbers and negatives bind nothing, and the type name ignores case. A non-ASCII byte and
    // an empty key bind nothing either.
    const struct {
        const char* attributes;
        int code;  // 0: nothing bound
    } cases[] = {
        {"key='q'", 81},
        {"key='Q'", 81},
        {"key='5'", 53},
        {"key='Enter'", 69},
        {"type='code' key='112'", 112},
        {"type='code' key='x'", 0},
        {"type='code' key='-3'", 0},
        {"type='Code' key='112'", 112},
        {"key='\xc3\xa9'", 0},
        {"key=''", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        RefPtr<ScreenLayout> layout = load(std::string("<keyAction action='go' ") + c.attributes + "/>");
        const auto& keys = layout->getKeyActions();
        if (c.code == 0) {
            EXPECT_TRUE(keys.empty());
        } else {
            ASSERT_EQ(keys.size(), 1u);
            EXPECT_EQ(keys.begin()->first, c.code);
            EXPECT_EQ(keys.begin()->second, std::set<std::string>{"go"});
        }
    }
    // A key with no action attribute binds nothing.
    EXPECT_TRUE(load("<keyAction key='q'/>")->getKeyActions().empty()) << "no action, no binding";
}
