// "gamestring" and "sound" elements: the text and its stand-in when it is
// missing, and sound items that make sounds bound to them.

#include "source/data/DataAccess.h"
#include "source/data/GameStringClass.h"
#include "source/data/VornhelmSound.h"
#include "source/data/VornhelmSoundClass.h"
#include "tests/source/data/DataFileTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datatest::inFile;

class GameStringsAndSounds : public datatest::DataFileTest {};

TEST_F(GameStringsAndSounds, AGameStringWithoutTextShowsItsKey)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <gamestring name="Hello" text="Hello there"/>
        <gamestring name="Missing"/>
        <gamestring name="Blank" text=""/>
        <namespace name="menu"><gamestring name="Quit"/></namespace>
    </vornhelmdata>)");
    struct Case {
        const char* name;
        const char* text;
    };
    // A string without "text" shows "!!ERR:" and its full lowercased name, namespace prefix
    // included. An empty "text" is kept empty and not replaced.
    for (const Case& c : {Case{"hello", "Hello there"}, Case{"missing", "!!ERR:missing"}, Case{"blank", ""},
                          Case{"menu.quit", "!!ERR:menu.quit"}}) {
        const GameStringClass* string = findDataItemAs<GameStringClass>(c.name, set.get());
        ASSERT_NE(string, nullptr) << c.name;
        EXPECT_EQ(string->text, c.text) << c.name;
    }
}

TEST_F(GameStringsAndSounds, ASoundReadsOnlyItsNameAndMakesASoundBoundToIt)
{
    RefPtr<DataSet> set = loadText(R"(<vornhelmdata>
        <sound name="Click" file="click.ogg" volume="3"/><sound name="plain"/>
    </vornhelmdata>)");
    VornhelmSoundClass* click = findDataItemAs<VornhelmSoundClass>("click", set.get());
    ASSERT_NE(click, nullptr);
    ASSERT_NE(findDataItemAs<VornhelmSoundClass>("plain", set.get()), nullptr);

    // The set is pushed so that instantiateClassRefAs can find "click" by name.
    stack().push(set.get(), "");
    RefPtr<VornhelmSound> sound = instantiateClassRefAs<VornhelmSound>("click");
    ASSERT_NE(sound, nullptr);
    // The sound made is bound to the very class object the set loaded.
    EXPECT_EQ(sound->getDataClass(), click);
    EXPECT_TRUE(sound->isValid());
}

TEST_F(GameStringsAndSounds, NeitherElementTakesChildren)
{
    for (const char* tag : {"gamestring", "sound"})
        EXPECT_EQ(loadTextError(std::string("<vornhelmdata><") + tag + R"( name="x"><text/></)" + tag +
                                "></vornhelmdata>"),
                  inFile(std::string("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG text AND CURRENTTAG __root while "
                                     "loading ") +
                             (tag == std::string("sound") ? "vornhelmsoundclass" : "gamestringclass") + " / x",
                         "data.xml"))
            << tag;
}

} // namespace
