// Reading "pathlengthmeterclass": the meter's keys with their defaults, the
// pulse's return factor, tiers whose decay sounds and ranges fall back to the
// tier's own, and ranks appended to the tier they stand in.

#include "source/data/DataAccess.h"
#include "source/data/PathLengthMeterClass.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using datatest::DataFileTest;
using Range = std::pair<float, float>;

// Each loadMeter call loads the meter XML inside the root tag and keeps the set that the returned
// meter belongs to.
class MeterLoader : public DataFileTest {
protected:
    PathLengthMeterClass* loadMeter(const std::string& meter)
    {
        set = loadText("<vornhelmdata>" + meter + "</vornhelmdata>");
        return findDataItemAs<PathLengthMeterClass>("m", set.get());
    }

    RefPtr<DataSet> set;
};

TEST_F(MeterLoader, AMeterWithoutAttributesHasTheDefaults)
{
    // Defaults: 10 points per overflow, pulse size 1, return factor 5, minimum decay 0.5, offset
    // (100, 30), siren multiplier 5, and no tiers.
    PathLengthMeterClass* meter = loadMeter(R"(<pathlengthmeterclass name="m"/>)");
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->pointsPerOverflow, 10.0f);
    EXPECT_FLOAT_EQ(meter->pulseSize, 1.0f);
    EXPECT_FLOAT_EQ(meter->pulseReturnFactor, 5.0f);
    EXPECT_FLOAT_EQ(meter->pulseMinDecay, 0.5f);
    EXPECT_EQ(meter->scoreAttachOffset, engine::Vector2<float>(100.0f, 30.0f));
    EXPECT_FLOAT_EQ(meter->sirenSongMult, 5.0f);
    EXPECT_TRUE(meter->tiers.empty());
}

TEST_F(MeterLoader, ReadsTheMeterKeysAndPulseSizeSetsTheReturnFactorToo)
{
    // pointsperoverflow "7.9" is read as the integer 7; pulsesize 3 also sets pulseReturnFactor to
    // 3, replacing its default of 5.
    PathLengthMeterClass* meter = loadMeter(R"(<pathlengthmeterclass name="m" pointsperoverflow="7.9" bgimage="bg"
        pulsesize="3" pulsemindecay="0.2" scoreattachoffset="1,2" midasmaxevent="max" sirensongmult="0.5"/>)");
    EXPECT_FLOAT_EQ(meter->pointsPerOverflow, 7.0f) << "read as an integer";
    EXPECT_EQ(meter->bgImage, "bg");
    EXPECT_FLOAT_EQ(meter->pulseSize, 3.0f);
    EXPECT_FLOAT_EQ(meter->pulseReturnFactor, 3.0f);
    EXPECT_FLOAT_EQ(meter->pulseMinDecay, 0.2f);
    EXPECT_EQ(meter->scoreAttachOffset, engine::Vector2<float>(1.0f, 2.0f));
    EXPECT_EQ(meter->midasMaxEvent, "max");
    EXPECT_FLOAT_EQ(meter->sirenSongMult, 0.5f);
}

TEST_F(MeterLoader, TiersFallBackToTheirOwnDingSoundAndPitchRange)
{
    // The "xml" raw-string delimiter is needed because pitchrange="(1,2)" contains )" which would
    // end a plain raw string.
    PathLengthMeterClass* meter = loadMeter(R"xml(<pathlengthmeterclass name="m">
        <tier dingsound="d" pitchrange="(1,2)"/>
        <tier spawnclass="goldendpoint" dingsound="d" pitchrange="(1,2)" bonuspoints="50" completesound="cs"
              completefx="cf" spawnsound="ss" decay="0.5" decaysound="ds" sirendecaysound="sds"
              decaypitchrange="(3,4)" sirendecaypitchrange="5" decaygracetime="1" scoreevent="big"
              midasevent="me" tooltip="t" tooltipoffs="6,7" tierpausetime="2">
            <level image="r1" extradecaymult="2" position="8,9"/><level/>
        </tier>
    </pathlengthmeterclass>)xml");
    ASSERT_EQ(meter->tiers.size(), 2u);
    const PathLengthMeterTier& plain = meter->tiers[0];
    // A bare tier takes its decay and siren-decay sounds from dingsound and both decay ranges from
    // pitchrange; it also gets score event "scorebonuslorise", grace time 0.25 and 10 bonus
    // points.
    EXPECT_EQ(plain.spawnClass, "");
    EXPECT_EQ(plain.decaySound, "d");
    EXPECT_EQ(plain.sirenDecaySound, "d");
    EXPECT_EQ(plain.pitchRange, Range(1, 2));
    EXPECT_EQ(plain.decayPitchRange, Range(1, 2));
    EXPECT_EQ(plain.sirenDecayPitchRange, Range(1, 2));
    EXPECT_EQ(plain.scoreEvent, "scorebonuslorise");
    EXPECT_FLOAT_EQ(plain.decayGraceTime, 0.25f);
    EXPECT_EQ(plain.bonusPoints, 10);
    EXPECT_TRUE(plain.levels.empty());

    const PathLengthMeterTier& full = meter->tiers[1];
    EXPECT_EQ(full.spawnClass, "goldendpoint");
    EXPECT_EQ(full.bonusPoints, 50);
    EXPECT_EQ(full.completeSound, "cs");
    EXPECT_EQ(full.completeFx, "cf");
    EXPECT_EQ(full.spawnSound, "ss");
    EXPECT_FLOAT_EQ(full.decay, 0.5f);
    EXPECT_EQ(full.decaySound, "ds");
    EXPECT_EQ(full.sirenDecaySound, "sds");
    EXPECT_EQ(full.decayPitchRange, Range(3, 4));
    // A single number, as in "5", gives the range (5, 5).
    EXPECT_EQ(full.sirenDecayPitchRange, Range(5, 5));
    EXPECT_FLOAT_EQ(full.decayGraceTime, 1.0f);
    EXPECT_EQ(full.scoreEvent, "big");
    EXPECT_EQ(full.midasEvent, "me");
    EXPECT_EQ(full.tooltip, "t");
    EXPECT_EQ(full.tooltipOffs, engine::Vector2<float>(6.0f, 7.0f));
    EXPECT_FLOAT_EQ(full.tierPauseTime, 2.0f);
    // Levels are appended to their tier in order; a bare level gets a decay multiplier of 1 and
    // position (0, 0).
    ASSERT_EQ(full.levels.size(), 2u);
    EXPECT_EQ(full.levels[0].image, "r1");
    EXPECT_FLOAT_EQ(full.levels[0].extraDecayMult, 2.0f);
    EXPECT_EQ(full.levels[0].position, engine::Vector2<float>(8.0f, 9.0f));
    EXPECT_FLOAT_EQ(full.levels[1].extraDecayMult, 1.0f);
    EXPECT_EQ(full.levels[1].position, engine::Vector2<float>(0.0f, 0.0f));
}

TEST_F(MeterLoader, ALevelOutsideATierIsRefused)
{
    // A level directly under the meter has no handler; the current tag is reported as __root.
    EXPECT_EQ(loadTextError(R"(<vornhelmdata><pathlengthmeterclass name="m"><level/></pathlengthmeterclass>
        </vornhelmdata>)"),
              datatest::inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG level AND CURRENTTAG __root while loading "
                               "pathlengthmeterclass / m",
                               "data.xml"));
}

} // namespace
