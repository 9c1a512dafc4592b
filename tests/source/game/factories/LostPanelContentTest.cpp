// The lost panels of the bonus rounds, from the built data as loose files and
// from the archive: a round has one fail panel, shown wherever the round is
// lost, so a round that can be played at its game's last bonus slot must not
// promise that it comes back. Which rounds those are is read from the data:
// the games' chapter and bonus-round lists, the chapters' level lists and the
// round a chapter picked from the chapter select starts its game at.

#include "engine/AbstractDocHandler.h"
#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "engine/XmlParse.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/game/VornhelmChapter.h"
#include "tests/source/game/factories/GameContentTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Words that promise the round again. Matched on whole words of the text,
// lower-cased, whatever stands between them.
const char* const kReturnPromises[] = {
    "come back", "comes back", "coming back", "again",      "later",        "return",    "returns",
    "retry",     "next time",  "next round",  "next chapter", "next slot",  "once more", "another chance",
    "another try",
};

// The text as lower-case words, each with a space on both sides.
std::string words(const std::string& text)
{
    std::string out = " ";
    for (const char c : text) {
        const bool letter = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (letter)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (out.back() != ' ')
            out += ' ';
    }
    if (out.back() != ' ')
        out += ' ';
    return out;
}

// The promises of a return that the text makes.
std::vector<std::string> promisesIn(const std::string& text)
{
    const std::string said = words(text);
    std::vector<std::string> found;
    for (const char* promise : kReturnPromises)
        if (said.find(" " + std::string(promise) + " ") != std::string::npos)
            found.push_back(promise);
    return found;
}

// Every text a layout shows (its texts' and buttons' "string"), its
// includes followed.
class LayoutTexts : public engine::AbstractDocHandler {
public:
    void startElement(const std::string& name, const engine::Params& attributes) override
    {
        if (name == "include") {
            EXPECT_TRUE(engine::parseXmlWithReport(attributes.getString("file"), this))
                << attributes.getString("file");
            return;
        }
        const std::string text = attributes.getString("string");
        if (!text.empty())
            texts.push_back(text);
    }

    std::vector<std::string> texts;
};

class LostPanelContent : public datatest::GameContent {
protected:
    // The rounds a game can offer at its last "__bonus" slot: started at any
    // of its chapters (the first one or one picked from the chapter select,
    // whose round is the chapter's "explicitselectbonuslevel"), every round
    // won on the way moves the game on to its next round and every round lost
    // comes back at the next slot. Empty when the game has no slot.
    std::set<std::string> roundsAtTheLastSlot(const VornhelmGameMgrClass& game)
    {
        const std::vector<std::string>& rounds = game.bonusLevelProgression;
        std::vector<int> slotsBefore;  // the slots of the chapters before each chapter
        int slots = 0;
        for (const std::string& name : game.chapterProgression) {
            const VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(name);
            EXPECT_NE(chapter, nullptr) << name;
            slotsBefore.push_back(slots);
            if (chapter)
                slots += static_cast<int>(std::count(chapter->levelProgression.begin(),
                                                     chapter->levelProgression.end(), VornhelmChapter::kBonusEntry));
        }
        std::set<std::string> offered;
        if (slots == 0)
            return offered;
        for (std::size_t start = 0; start < game.chapterProgression.size(); ++start) {
            const VornhelmChapterClass* chapter = findDataItemAs<VornhelmChapterClass>(game.chapterProgression[start]);
            if (!chapter)
                continue;
            // The game's progress starts at its first round; a chapter picked
            // from the chapter select moves it to the chapter's own.
            const auto picked = std::find(rounds.begin(), rounds.end(), chapter->explicitSelectBonusLevel);
            const int first = picked == rounds.end() ? 0 : static_cast<int>(picked - rounds.begin());
            // The slots played before the last one from this start on.
            const int before = slots - 1 - slotsBefore[start];
            for (int won = 0; won <= before && first + won < static_cast<int>(rounds.size()); ++won)
                offered.insert(rounds[static_cast<std::size_t>(first + won)]);
        }
        return offered;
    }
};

// A lost round passes its slot and comes back only at a later slot of its
// game: "The round will come back in a later chapter" was shown at chapter
// 2's slot, the story's and the hero game's last, where nothing came back.
TEST_P(LostPanelContent, RegressionALostPanelPromisedAReturnAtTheGamesLastBonusSlot)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    ASSERT_TRUE(top);
    const std::string prefix = dataClassTypeName<VornhelmGameMgrClass>() + " / ";
    std::map<std::string, const VornhelmGameMgrClass*> games;
    top->visitItems(prefix, [&](const std::string& key, IBaseDataItem* item) {
        if (auto* game = dynamic_cast<VornhelmGameMgrClass*>(item))
            games.emplace(key.substr(prefix.size()), game);
    });
    ASSERT_TRUE(games.count("storygame") && games.count("herogame")) << "the story's and the hero mode's games";

    for (const auto& [gameName, game] : games) {
        const std::set<std::string> rounds = roundsAtTheLastSlot(*game);
        SCOPED_TRACE(gameName + ", rounds at its last slot: " + testing::PrintToString(rounds));
        if (gameName == "storygame" || gameName == "herogame") {
            EXPECT_FALSE(rounds.empty()) << "the game ends its bonus slots with a round";
        }
        for (const std::string& round : rounds) {
            const BonusLevelClass* levelClass = findDataItemAs<BonusLevelClass>(round);
            ASSERT_NE(levelClass, nullptr) << round;
            ASSERT_FALSE(levelClass->failOutro.empty()) << round << " has a lost panel";
            RefPtr<LayoutTexts> panel = new LayoutTexts;
            ASSERT_TRUE(engine::parseXmlWithReport(levelClass->failOutro, panel.get())) << levelClass->failOutro;
            EXPECT_FALSE(panel->texts.empty()) << levelClass->failOutro;
            for (const std::string& text : panel->texts)
                EXPECT_EQ(promisesIn(text), std::vector<std::string>{})
                    << round << "'s lost panel " << levelClass->failOutro << " says \"" << text << "\"";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, LostPanelContent,
                         ::testing::Values(datatest::Source::LOOSE_FILES, datatest::Source::ARCHIVE),
                         datatest::sourceName);

} // namespace
