// "cellclass" elements through the real loader: defaults, inheritance of
// values, attribute sets and name sets, random items, energize colours and
// sounds, and the element's errors.

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using datatest::inFile;
using NameSet = std::set<std::string>;

class CellClasses : public datatest::DataElementsTest {
protected:
    // Loads the given elements as one document, then looks the class up by name. Names are stored
    // lowercased, so callers pass the lowercase form. The result may be null, and callers assert
    // it is not before use.
    CellClass* load(const std::string& elements, const std::string& name)
    {
        DataElementsTest::load(elements);
        return item<CellClass>(name);
    }
};

// Only a name is given, so every other field shows its default. The lookup name and the stored
// name are lowercased ("Plain" becomes "plain"), while the attribute set checked at the end keeps
// the text as written.
TEST_F(CellClasses, AnElementWithANameAloneHasEveryDefault)
{
    const CellClass* c = load(R"xml(<cellclass name="Plain"/>)xml", "plain");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "plain");
    EXPECT_EQ(c->type, "");
    EXPECT_FALSE(c->canHostPaths);
    EXPECT_TRUE(c->pathVisible);
    EXPECT_EQ(c->explicitPathId, "invalid");
    EXPECT_EQ(c->explicitPathClass, "normal");
    EXPECT_EQ(c->unlockProcessor, "default");
    EXPECT_EQ(c->previewPathImageClass, "preview");
    EXPECT_EQ(c->sparklePathImageClass, "sparkle");
    // cloneSpawn defaults to the class's own lowercased name rather than to a fixed string. The
    // derived test shows the same for "b" and "c", so it is not taken from a base.
    EXPECT_EQ(c->cloneSpawn, "plain");
    EXPECT_EQ(c->timeBombTimeRange, std::make_pair(0.1f, 0.1f));
    EXPECT_EQ(c->explodeFx, "regCellPop");
    EXPECT_FLOAT_EQ(c->rotateSpeed, 6.2831855f);
    // The fast rotation speed defaults to twice the plain rotate speed.
    EXPECT_FLOAT_EQ(c->fastRotateSpeed, 2.0f * 6.2831855f);
    EXPECT_EQ(c->switchFx, "bonusFx");
    EXPECT_TRUE(c->canFall);
    // Ranges are (minimum, maximum) pairs, and this default already has distinct ends of 720 and
    // 1080.
    EXPECT_EQ(c->fallAccel, std::make_pair(720.0f, 1080.0f));
    EXPECT_EQ(c->fallStartSpeed, std::make_pair(48.0f, 72.0f));
    EXPECT_EQ(c->lifetime, std::make_pair(63072000.0f, 63072000.0f));
    EXPECT_EQ(c->frenzyReward, "frenzyreward");
    // These flags are checked as one conjunction, so a single false flag fails the whole
    // expectation without naming which one.
    EXPECT_TRUE(c->limitPathIds && c->notifyMouseCursorMgr && c->countInPathLength && c->canMedusaZap &&
                c->minotaurCrushable && c->advancesPathMeter && c->scaleUnderPathOnMouseOver &&
                c->scaleOverPathOnMouseOver);
    EXPECT_TRUE(c->gameStats.empty() && c->pathTags.empty() && c->spawnAvoidClasses.empty());
    // The attribute set holds the raw element text, which is why "Plain" keeps its capital here
    // although name was lowercased.
    EXPECT_EQ(c->attributes.getString("name", ""), "Plain");
}

// Base "a" sets type, canfall, three name sets and an extra key. "b" overrides some values and
// writes name sets in different ways, and "c" checks type case and an empty gamestats.
TEST_F(CellClasses, ADerivedClassKeepsWhatItDoesNotWriteAndMergesItsNameSets)
{
    const CellClass* b = load(R"xml(
        <cellclass name="a" type="normal" canfall="false" pathtags="x" gamestats="s" spawnavoidclasses="v" plmfxheight="200"/>
        <cellclass name="b" baseclass="a" rotatespeed="5" pathtags="Y" gamestats="T" spawnavoidclasses="" fallaccel="(1,2)"/>
        <cellclass name="c" baseclass="a" type="Kraken" gamestats=""/>)xml",
                              "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "b");
    // b writes neither type nor canfall, so both come from a: "normal" and false.
    EXPECT_EQ(b->type, "normal");
    EXPECT_FALSE(b->canFall);
    EXPECT_EQ(b->rotateSpeed, 5.0f);
    // Twice the default speed, not twice its own.
    EXPECT_FLOAT_EQ(b->fastRotateSpeed, 4.0f * 3.14159265f);
    // cloneSpawn is not inherited: b gets its own name, not a's.
    EXPECT_EQ(b->cloneSpawn, "b");
    EXPECT_EQ(b->fallAccel, std::make_pair(1.0f, 2.0f));
    // pathtags merges with the base: a's "x" plus b's "Y", lowercased to "y".
    EXPECT_EQ(b->pathTags, (NameSet{"x", "y"}));
    // gamestats does not merge: b's "T" replaces a's "s", leaving only "t".
    EXPECT_EQ(b->gameStats, NameSet{"t"});
    EXPECT_EQ(b->spawnAvoidClasses, NameSet{"v"});
    // The attribute set holds the base's keys under the element's.
    EXPECT_EQ(b->attributes.getString("plmfxheight", ""), "200");
    EXPECT_EQ(b->attributes.getString("rotatespeed", ""), "5");

    // c comes from the same loaded set as b and is used without a null check.
    const CellClass* c = findDataItemAs<CellClass>("c", set_.get());
    EXPECT_EQ(c->type, "Kraken");  // kept as written: the factory compares it exactly
    EXPECT_TRUE(c->gameStats.empty());
    EXPECT_EQ(c->cloneSpawn, "c");
}

TEST_F(CellClasses, AMissingBaseStopsTheLoadWithTheClassesMessage)
{
    DataErrorSuppression quiet;
    // error() runs a load that must fail and returns its message. inFile joins that message with
    // the file name "data.xml".
    EXPECT_EQ(error(R"xml(<cellclass name="b" baseclass="z"/>)xml"),
              inFile("CELL CLASS b CANNOT FIND BASE CLASS z", "data.xml"));
}

TEST_F(CellClasses, SoundEventsAndLoopsKeepTheLastOfEachNameAndNeedANameAndASound)
{
    // a defines "pop" and "spin". b writes "pop" twice and adds a loop named "hum".
    const CellClass* c = load(R"xml(
        <cellclass name="a"><sounds><soundevent onevent="pop" playsound="old"/><soundevent onevent="spin" playsound="s"/></sounds></cellclass>
        <cellclass name="b" baseclass="a"><sounds>
            <soundevent onevent="pop" playsound="one"/>
            <soundevent onevent="pop" playsound="two" pitch="(0.5,1.5)" volume="0.25"/>
            <soundloop loopname="hum" sound="buzz"/>
        </sounds></cellclass>)xml",
                              "b");
    ASSERT_NE(c, nullptr);
    // Events and loops share one map keyed by name: pop, spin (inherited from a) and hum, which
    // makes three keys.
    ASSERT_EQ(c->sounds.size(), 3u);
    // Three "pop" events (a's "old", then b's "one" and "two") collapse to one entry holding the
    // last one written, "two".
    ASSERT_EQ(c->sounds.at("pop").size(), 1u);
    const CellSoundEvent& pop = *c->sounds.at("pop").front();
    EXPECT_EQ(pop.sound, "two");
    EXPECT_EQ(pop.pitch, std::make_pair(0.5f, 1.5f));
    EXPECT_EQ(pop.volume, 0.25f);
    EXPECT_EQ(c->sounds.at("spin").front()->sound, "s");
    const CellSoundEvent& hum = *c->sounds.at("hum").front();
    EXPECT_EQ(hum.sound, "buzz");
    // A loop without pitch or volume gets pitch (1, 1) and volume 1.
    EXPECT_EQ(hum.pitch, std::make_pair(1.0f, 1.0f));
    EXPECT_EQ(hum.volume, 1.0f);

    // Each bad sound child is wrapped in a fresh cellclass "x", so that child is the only thing
    // that can fail the load.
    const struct {
        const char* sound;
        const char* message;
    } errors[] = {
        {R"xml(<soundevent playsound="s"/>)xml", "NO NAME FOR SOUND EVENT!"},
        {R"xml(<soundevent onevent="pop"/>)xml", "SOUND EVENT pop HAS NO SOUNDNAME ASSOCIATED!"},
        {R"xml(<soundloop sound="s"/>)xml", "NO NAME FOR SOUND LOOP!"},
        {R"xml(<soundloop loopname="l" sound=""/>)xml", "SOUND LOOP l HAS NO SOUNDNAME ASSOCIATED!"},
    };
    // Streaming e.sound into the expectation names the snippet that produced a wrong message.
    for (const auto& e : errors)
        EXPECT_EQ(error(std::string(R"xml(<cellclass name="x"><sounds>)xml") + e.sound + "</sounds></cellclass>"),
                  inFile(e.message, "data.xml"))
            << e.sound;
}

TEST_F(CellClasses, RandomItemsAndEnergizeColours)
{
    // b inherits "base", writes a group with weights 2, 0, -1 and one item without a name, then
    // four energizeparms, then a second randomitems group after the energize map.
    const CellClass* c = load(R"xml(
        <cellclass name="a"><randomitems><item name="base" weight="1"/></randomitems></cellclass>
        <cellclass name="b" baseclass="a">
            <randomitems>
                <item name="gem" weight="2" extra="yes"/>
                <item name="zero" weight="0"/><item name="neg" weight="-1"/><item weight="3"/>
            </randomitems>
            <energizemap>
                <energizeparms energizecolour="gold" reward="r" explodefx="Boom,,zap" switchtoonpop="stone">
                    <addrandomitems><item name="own" weight="4"/><item name="none" weight="0"/></addrandomitems>
                </energizeparms>
                <energizeparms energizecolour="silver" reward="r" extrareward="e"/>
                <energizeparms reward="lost"/>
                <energizeparms energizecolour=""/>
            </energizemap>
            <randomitems><item name="late" weight="1"/></randomitems>
        </cellclass>)xml",
                              "b");
    ASSERT_NE(c, nullptr);
    const auto& items = c->randomItems.getItems();
    // Of base, gem, zero, neg, the unnamed item and late, only three stay. Items with weight 0, a
    // negative weight or no name are not kept, and "late" from the second group is appended.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].first->name, "base");
    EXPECT_EQ(items[1].first->name, "gem");
    // gem is written with weight 2 but stored as 3, because the second member of each entry is a
    // running total: base 1 + gem 2 = 3.
    EXPECT_EQ(items[1].second, 3.0f);
    EXPECT_EQ(items[1].first->attributes.getString("extra", ""), "yes");
    EXPECT_EQ(items[2].first->name, "late");

    // Of four energizeparms, the one with no energizecolour and the one with an empty
    // energizecolour are not kept, which leaves gold and silver.
    ASSERT_EQ(c->colourRewards.size(), 2u);
    const CellColourReward& gold = c->colourRewards.at("gold");
    EXPECT_EQ(gold.reward, "r");
    // gold writes no extrareward, so it takes its reward "r". silver keeps its own "e".
    EXPECT_EQ(gold.extraReward, "r");
    // "Boom,,zap" is split on commas, the empty piece is dropped and the rest are lowercased.
    EXPECT_EQ(gold.explodeFx, (NameSet{"boom", "zap"}));
    EXPECT_EQ(gold.switchToOnPop, "stone");
    EXPECT_EQ(gold.attributes.getString("energizecolour", ""), "gold");
    // The class's items as they stood, then the colour's own.
    const auto& goldItems = gold.randomItems.getItems();
    // gold's items are base and gem (the class's items when the energizeparms was read, so not
    // "late") plus "own". "none" has weight 0 and is dropped. The total is 1 + 2 + 4 = 7.
    ASSERT_EQ(goldItems.size(), 3u);
    EXPECT_EQ(goldItems[2].first->name, "own");
    EXPECT_EQ(gold.randomItems.getTotalWeight(), 7.0f);
    EXPECT_EQ(c->colourRewards.at("silver").extraReward, "e");
}

TEST_F(CellClasses, AColourRecordReplacesTheInheritedOneWhole)
{
    // a's gold record has explodefx and items, while b's gold record writes only a reward.
    const CellClass* c = load(R"xml(
        <cellclass name="a"><energizemap><energizeparms energizecolour="gold" reward="old" explodefx="x">
            <addrandomitems><item name="i" weight="1"/></addrandomitems></energizeparms></energizemap></cellclass>
        <cellclass name="b" baseclass="a"><energizemap><energizeparms energizecolour="gold" reward="new"/></energizemap></cellclass>)xml",
                              "b");
    ASSERT_NE(c, nullptr);
    const CellColourReward& gold = c->colourRewards.at("gold");
    EXPECT_EQ(gold.reward, "new");
    EXPECT_TRUE(gold.explodeFx.empty());
    EXPECT_TRUE(gold.randomItems.empty());
    // Replacing the record in b leaves a's gold record untouched.
    EXPECT_EQ(findDataItemAs<CellClass>("a", set_.get())->colourRewards.at("gold").reward, "old");
}

TEST_F(CellClasses, ChildrenOutOfPlaceStopTheLoad)
{
    // A child that is not allowed under its parent fails the load. The message names the new tag,
    // the current tag (__root directly under the element) and the element being loaded.
    EXPECT_EQ(error(R"xml(<cellclass name="x"><layer name="l"/></cellclass>)xml"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG layer AND CURRENTTAG __root while loading "
                     "cellclass / x",
                     "data.xml"));
    EXPECT_EQ(error(R"xml(<cellclass name="x"><energizemap><addrandomitems/></energizemap></cellclass>)xml"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG addrandomitems AND CURRENTTAG energizemap while "
                     "loading cellclass / x",
                     "data.xml"));
}

// A range that does not read as a number once became (default minimum,
// default minimum): a typo silently took a cell's fall spread away. It keeps
// the default range now; a bracketed end that does not read keeps that end.
TEST_F(CellClasses, RegressionAnUnreadableFallRangeKeepsTheDefaultSpread)
{
    // fallaccel does not read as a number. fallstartspeed is a well-formed pair behind a leading
    // space. lifetime has an unreadable maximum.
    const CellClass* c = load(R"xml(<cellclass name="n" fallaccel="fast" fallstartspeed=" (50, 60)" lifetime="(3, x)"/>)xml",
                              "n");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fallAccel, std::make_pair(720.0f, 1080.0f));
    // Even " (50, 60)" with its leading space is expected to keep the default range rather than
    // become (50, 60).
    EXPECT_EQ(c->fallStartSpeed, std::make_pair(48.0f, 72.0f));
    // The next load replaces this one's data: keep what is compared.
    const std::pair<float, float> lifetime = c->lifetime;
    // The default lifetime maximum is taken from a plain class instead of repeating the literal.
    // The expected pair is therefore (3, default maximum).
    const CellClass* plain = load(R"xml(<cellclass name="p"/>)xml", "p");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(lifetime, std::make_pair(3.0f, plain->lifetime.second));
}

} // namespace
