// The chapter's data class through the real loader: its defaults, what a
// derived chapter takes from its base and what it never takes, wreaths and
// auto stats, and the levels it defines in a private set.

#include "source/data/BonusLevelClass.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "tests/source/data/DataElementsTest.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using datatest::inFile;

class Chapters : public datatest::DataElementsTest {
protected:
    // Looks up a level by name in the chapter's private set only.
    GameLevelClass* level(VornhelmChapterClass* chapter, const std::string& name)
    {
        return findDataItemAs<GameLevelClass>(name, chapter->privateLevels.get());
    }
};

TEST_F(Chapters, AChapterHasItsDefaultsAndADerivedOneNeverTakesItsBasesOwnValues)
{
    // "C" is lowercased to "c". In levelprogression the names are lowercased and the empty entry
    // between the commas is skipped. The wreath tier without an image adds neither an image nor a
    // threshold.
    load(R"xml(
        <chapter name="C"/>
        <chapter name="b" mapkeypoint="Site" description="text" unlockheromode="true" introlayout="in.xml"
                 levelprogression="A,__bonus,,b" prechapterdelay="2" buildingscript="house">
            <wreathworldpointmap><tier image="w1" worldpoints="10"/><tier worldpoints="20"/><tier image="w3" worldpoints="30"/></wreathworldpointmap>
            <autogamestats><autostat name="played" value="1"/><autostat name="kept" value="4"/></autogamestats>
        </chapter>
        <chapter name="d" baseclass="b" outrolayout="out.xml">
            <autogamestats><autostat name="played" value="2"/></autogamestats>
        </chapter>)xml");
    const VornhelmChapterClass* c = item<VornhelmChapterClass>("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->preChapterDelay, 0.01f);
    EXPECT_EQ(c->minPostChapterDelay, 0.01f);
    // With no mapkeypoint written, it takes the chapter's name.
    EXPECT_EQ(c->mapKeypoint, "c");
    EXPECT_EQ(c->chapterName, "c");
    EXPECT_TRUE(c->levelProgression.empty());
    // A chapter without inline levels gets no private set.
    EXPECT_EQ(c->privateLevels, nullptr);

    const VornhelmChapterClass* b = item<VornhelmChapterClass>("b");
    EXPECT_EQ(b->mapKeypoint, "site");
    EXPECT_EQ(b->levelProgression, (std::vector<std::string>{"a", "__bonus", "b"}));
    EXPECT_EQ(b->wreathImages, (std::map<int, std::string>{{10, "w1"}, {30, "w3"}}));
    EXPECT_EQ(b->wreathThresholds, (std::set<int>{10, 30}));

    const VornhelmChapterClass* d = item<VornhelmChapterClass>("d");
    EXPECT_EQ(d->chapterName, "d");
    // chapterName, mapKeypoint, description and unlockHeroMode come from d's own element or
    // default, never from b.
    EXPECT_EQ(d->mapKeypoint, "d");
    EXPECT_EQ(d->description, "");
    EXPECT_FALSE(d->unlockHeroMode);
    EXPECT_EQ(d->introLayout, "in.xml");
    EXPECT_EQ(d->outroLayout, "out.xml");
    EXPECT_EQ(d->buildingScript, "house");
    EXPECT_EQ(d->preChapterDelay, 2.0f);
    EXPECT_EQ(d->levelProgression, b->levelProgression);
    // autostats merge: d's "played" replaces b's value 1 with 2, and "kept" is inherited.
    EXPECT_EQ(d->autoStats, (std::map<std::string, float>{{"kept", 4.0f}, {"played", 2.0f}}));
    EXPECT_EQ(d->wreathImages.size(), 2u);
}

TEST_F(Chapters, Errors)
{
    // An autostat without a name stops loading.
    EXPECT_EQ(error(R"xml(<chapter name="c"><autogamestats><autostat value="1"/></autogamestats></chapter>)xml"),
              inFile("NAMELESS AUTO STAT!", "data.xml"));
    DataErrorSuppression quiet;
    EXPECT_EQ(error(R"xml(<chapter name="c" baseclass="z"/>)xml"),
              inFile("CHAPTER CLASS c CANNOT FIND BASE CLASS z", "data.xml"));
}

TEST_F(Chapters, InlineLevelsGoToAPrivateSetNamedAfterTheFirstOnesKind)
{
    // The first inline level's kind names the set. Chapter a begins with a bonuslevel and chapter
    // b with a gamelevel, which gives the two prefixes checked below.
    load(R"xml(
        <gamelevel name="outer" coinstocomplete="7"/>
        <chapter name="a"><bonuslevel name="b1"/><gamelevel name="l1" baseclass="outer"/></chapter>
        <chapter name="b"><gamelevel name="l1"/></chapter>)xml");
    VornhelmChapterClass* a = item<VornhelmChapterClass>("a");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->privateLevels, nullptr);
    EXPECT_EQ(a->privateLevels->getName(), "__chapterclassbonuslevelprivate/a");
    EXPECT_NE(findDataItemAs<BonusLevelClass>("b1", a->privateLevels.get()), nullptr);
    // Names outside the chapter were found while it was read.
    EXPECT_EQ(level(a, "l1")->coinsToComplete, 7);
    // Once the chapter is read, the set is detached from its parent.
    EXPECT_EQ(a->privateLevels->getParent(), nullptr);
    EXPECT_EQ(item<VornhelmChapterClass>("b")->privateLevels->getName(), "__chapterclasslevelprivate/b");
}

// A derived chapter shared its base's private set, so its levels replaced
// the base's, and its set had no parent while they were read.
TEST_F(Chapters, ADerivedChaptersLevelsGoToItsOwnSetAndSeeOutsideNames)
{
    load(R"xml(
        <gamelevel name="outer" music="tune"/>
        <chapter name="ch1" levelprogression="l1a,l1b">
            <gamelevel name="l1a" leveltime="60"/><gamelevel name="l1b"/>
        </chapter>
        <chapter name="hero1" baseclass="ch1">
            <gamelevel name="l1a" baseclass="l1a" leveltime="90"/><gamelevel name="l1c" baseclass="outer"/>
        </chapter>
        <chapter name="same" baseclass="ch1"/>)xml");
    VornhelmChapterClass* ch1 = item<VornhelmChapterClass>("ch1");
    VornhelmChapterClass* hero1 = item<VornhelmChapterClass>("hero1");
    ASSERT_NE(hero1, nullptr);
    // hero1 has inline levels of its own, so it gets its own set, while "same" has none and keeps
    // ch1's set.
    ASSERT_NE(hero1->privateLevels, ch1->privateLevels);
    EXPECT_EQ(hero1->privateLevels->getName(), "__chapterclasslevelprivate/hero1");
    // hero1's l1a uses ch1's l1a as its base and overrides levelTime 60 with 90, leaving ch1's
    // copy at 60.
    EXPECT_EQ(level(hero1, "l1a")->levelTime, 90.0f);
    EXPECT_EQ(level(ch1, "l1a")->levelTime, 60.0f);
    // A level hero1 does not redefine is found in its set as the very same object as ch1's.
    EXPECT_EQ(level(hero1, "l1b"), level(ch1, "l1b"));
    EXPECT_EQ(level(hero1, "l1c")->music, "tune");
    EXPECT_EQ(hero1->privateLevels->getParent(), nullptr);
    EXPECT_EQ(item<VornhelmChapterClass>("same")->privateLevels, ch1->privateLevels);
    DataErrorSuppression quiet;
    // ch1's set never gains the levels its derived chapter added.
    EXPECT_EQ(level(ch1, "l1c"), nullptr);
}

} // namespace
