// The game's cell, reward and HUD data (config/data/cells.xml, rewards.xml,
// hud.xml) loads through the "main" list above "baseset" as the game loads
// it, and the names the items give each other resolve: the rewards cells
// pay, the rewards sequences and random choices name, the HUD's coin scale
// and timer, the character's quote strings, the scoring events the HUD parts
// fire, and the theme's images, animations and sounds the items show.

#include "engine/StringUtil.h"
#include "resources/Theme.h"
#include "source/data/CellClass.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/CellRewardActionClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/CellRewardSequenceClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "tests/source/data/GameDataTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Loads the game's data sets into the engine and offers lookups by class and name. Each test is
// run for every data source given at the end.
class CellAndHudContent : public datatest::GameData {
protected:
    // baseset is pushed before main, as the game loads them, so main sits above it and lookups
    // reach both. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(loadAndPush("baseset"));
        // set_ holds the main set for the length of the test.
        set_ = loadAndPush("main");
        ASSERT_TRUE(set_);
    }

    // A lookup for a name that may not exist, with errors suppressed, so the answer is only
    // whether the item was found.
    template <class T>
    bool has(const std::string& name)
    {
        DataErrorSuppression quiet;
        return findDataItemAs<T>(name) != nullptr;
    }
    // A typed lookup with normal error reporting; callers use it for items that must exist.
    template <class T>
    T* item(const std::string& name)
    {
        return findDataItemAs<T>(name);
    }

    // A reward name as the reward runtime resolves it.
    bool isReward(const std::string& name)
    {
        // The reward counts as found if it is any of the three reward kinds, tried in this order.
        return has<CellRewardClass>(name) || has<CellRewardSequenceClass>(name) || has<CellRewardRandomClass>(name);
    }

    // Every name of a comma list of game events is a scoring event.
    void expectScoringEvents(const std::string& events, const std::string& where)
    {
        // Splits the comma list into names, and each one must be a scoring event. The failure
        // message shows the place that named it.
        std::vector<std::string> names;
        splitCommaList(events, names);
        for (const std::string& name : names)
            EXPECT_TRUE(has<VornhelmScoringEventClass>(name)) << where << ": " << name;
    }

    // Set by SetUp.
    RefPtr<DataSet> set_;
};

// Every image, animation, sound and particle effect the cells, rewards and meter name must exist
// in the theme.
TEST_P(CellAndHudContent, TheThemeHasWhatTheItemsShowAndPlay)
{
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    std::set<std::string> images;
    // Image resources are gathered from the cells' layers whose resource is not empty, and from
    // every layer of the listed rewards.
    for (const char* cell : {"normal", "copperendpoint", "timecell", "bonuscell", "cellonleveldone"})
        for (const auto& [name, layer] : item<CellClass>(cell)->layers)
            if (!layer->resource.empty())
                images.insert(layer->resource);
    for (const char* reward : {"coin_copper", "star", "lightning", "time"})
        for (const auto& [name, layer] : item<CellRewardClass>(reward)->layers)
            images.insert(layer->resource);
    const ClickFrenzyMeterClass* meter = item<ClickFrenzyMeterClass>("std");
    images.insert({meter->starSlotImg, meter->sittingStarImg, meter->frenzySittingStarImg, meter->throwStarImg,
                   meter->throwAcidImg});
    // Surfaces need a display; the entries are looked for in the theme file.
    std::ifstream file(std::string(VH_GAMEDATA_DIR) + "/config/themes/base.xml");
    // Reads the whole theme file into one string. Images are then matched as name="..." substrings
    // instead of being loaded.
    const std::string themeText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty text means the file was not read, and every search below would fail for that one
    // reason.
    ASSERT_FALSE(themeText.empty());
    for (const std::string& image : images)
        EXPECT_NE(themeText.find("name=\"" + image + "\""), std::string::npos) << image;

    std::string animData, sequence;
    // findAnimation fills animData and sequence, but only its return value is checked.
    for (const char* anim : {"coin_flip", "rune_spin", "rune_flare", "copperCoinFlip", "silverCoinFlip", "goldCoinFlip"})
        EXPECT_TRUE(theme->findAnimation(anim, animData, sequence)) << anim;
    for (const char* sound : {"rotate", "chime", "coin", "star", "whoosh", "lightning", "pathcomplete", "click", "error"})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    // The click-frenzy meter's sounds.
    std::set<std::string> meterSounds = {meter->starFillSound, meter->throwStarSound, meter->throwAcidSound,
                                         meter->acidFillSound};
    // The start and end sound lists merge into the set, so a sound named twice is checked once.
    meterSounds.insert(meter->clickFrenzyStartSounds.begin(), meter->clickFrenzyStartSounds.end());
    meterSounds.insert(meter->clickFrenzyEndSounds.begin(), meter->clickFrenzyEndSounds.end());
    for (const std::string& sound : meterSounds)
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    // Every sound a cell's events name, and the effects the cells and paths spawn.
    for (const char* cell : {"normal", "copperendpoint", "timecell", "bonuscell", "combo", "cellonleveldone"})
        for (const auto& [event, sounds] : item<CellClass>(cell)->sounds)
            for (const RefPtr<CellSoundEvent>& sound : sounds)
                EXPECT_TRUE(theme->playSound(sound->sound, 0.0f)) << cell << " " << event;
    // Effects are found in the theme text by the particleEffect name="..." form.
    for (const char* effect : {"regCellPop", "clashsparks", "endpointburst", "bonusFx"})
        EXPECT_NE(themeText.find("particleEffect name=\"" + std::string(effect) + "\""), std::string::npos) << effect;
}

// Checks that loading logged no warning or error, and that the named cells, layers, sounds and
// scoring events are all there.
TEST_P(CellAndHudContent, LoadsWithoutAWarning)
{
    // The log is printed on failure so the offending line can be seen.
    for (const char* bad : {"WARNING", "ERROR"})
        EXPECT_EQ(engine().getLog().find(bad), std::string::npos) << engine().getLog();
    for (const char* cell : {"normal", "sidecell", "copperendpoint", "silverendpoint", "goldendpoint", "timecell",
                             "bonuscell", "cellonleveldone", "crumblecell"})
        EXPECT_TRUE(has<CellClass>(cell)) << cell;
    const CellClass* normal = item<CellClass>("normal");
    // Compared as a set, so only which layers exist is checked, not their order.
    EXPECT_EQ(std::set<std::string>(normal->layerOrder.begin(), normal->layerOrder.end()),
              (std::set<std::string>{"face", "path", "glow", "clash", "hover", "previewglow", "crossedglow",
                                     "sparkle", "reward", "stoned"}));
    // The sparkle travels and the reward shows in layers of their own.
    EXPECT_TRUE(normal->layers.at("sparkle")->container);
    EXPECT_TRUE(normal->layers.at("reward")->container);
    EXPECT_FALSE(item<CellClass>("cellonleveldone")->canHostPaths);
    // The face turns with the cell; the ring shows under the mouse.
    EXPECT_EQ(normal->layers.at("face")->onClick, CellImageLayerDesc::ONCLICK_ROTATE);
    EXPECT_EQ(normal->layers.at("hover")->viewGroups, std::set<std::string>{"mouseover"});
    // Each of these sixteen events must have its entry in the normal cell's sound map.
    for (const char* event : {"rotate", "land", "pop", "clashlow", "clashhigh", "frenzyclick",
                              "frenzyclick_metercapped", "energize", "deenergize", "onreward", "sparkleentered",
                              "sparklecrossed", "sparkleexited", "switchfrom", "switchto", "fastswitchto"})
        EXPECT_EQ(normal->sounds.count(event), 1u) << event;
    EXPECT_EQ(item<CellClass>("goldendpoint")->type, "energycell");
    const CellClass* side = item<CellClass>("sidecell");
    EXPECT_TRUE(side->noRotate);
    EXPECT_FALSE(side->canFall);
    EXPECT_TRUE(has<VornhelmScoringEventClass>("scorebonuslorise"));
    for (const char* event : {"tiercomplete", "_path_completed"})
        EXPECT_TRUE(has<VornhelmScoringEventClass>(event)) << event;
}

// Each endpoint starts its network with the energiser of its metal, whose
// lit look is the metal's preview of that rank; the combo hosts a combo path
// and has a lamp per side and metal.
TEST_P(CellAndHudContent, EndpointsEnergiseInTheirMetalAndTheComboHasItsLamps)
{
    // Each endpoint with its metal and rank: copper 1, silver 2, gold 3.
    const struct {
        const char* cell;
        const char* metal;
        int rank;
    } endpoints[] = {{"copperendpoint", "copper", 1}, {"silverendpoint", "silver", 2}, {"goldendpoint", "gold", 3}};
    for (const auto& e : endpoints) {
        const CellClass* c = item<CellClass>(e.cell);
        ASSERT_NE(c, nullptr) << e.cell;
        // For copperendpoint this means path class energizer_copper, path id "0" and preview look
        // preview_copper.
        EXPECT_EQ(c->explicitPathClass, std::string("energizer_") + e.metal);
        EXPECT_EQ(c->explicitPathId, "0");
        EXPECT_EQ(c->previewPathImageClass, std::string("preview_") + e.metal);
        EXPECT_EQ(c->attributes.getString("unlockcolour", ""), e.metal);
        const PathClass* energizer = item<PathClass>(c->explicitPathClass);
        ASSERT_NE(energizer, nullptr) << e.cell;
        EXPECT_EQ(energizer->type, "energizer");
        EXPECT_EQ(energizer->constEnergizeRank, e.rank);
        // The energizer names, as its energizing look, the same preview class that the cell uses.
        EXPECT_EQ(energizer->attributes.getString("energizingpathimageclass", ""), c->previewPathImageClass);
        const PathImageClass* look = item<PathImageClass>(c->previewPathImageClass);
        ASSERT_NE(look, nullptr) << e.cell;
        EXPECT_EQ(look->energizeColour, e.metal);
        EXPECT_EQ(look->energizeRank, e.rank);
        EXPECT_EQ(look->endpointImages.size(), 6u);
    }
    const CellClass* combo = item<CellClass>("combo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->type, "normal");
    EXPECT_EQ(combo->explicitPathClass, "combo");
    EXPECT_EQ(item<PathClass>("combo")->type, "combo");
    // Three metals times sides 0 to 5 gives 18 lamp layers. For example, lamp2_silver shows in the
    // view group comboendpoint2_silver.
    for (const char* metal : {"copper", "silver", "gold"})
        for (int side = 0; side < 6; ++side) {
            const std::string lamp = "lamp" + std::to_string(side) + "_" + metal;
            ASSERT_EQ(combo->layers.count(lamp), 1u) << lamp;
            EXPECT_EQ(combo->layers.at(lamp)->viewGroups,
                      std::set<std::string>{"comboendpoint" + std::to_string(side) + "_" + metal});
        }
    // The combo cell has connect sounds comboconnect1 through comboconnect5.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(combo->sounds.count("comboconnect" + std::to_string(n)), 1u) << n;
}

// Each reward that a cell, a sequence or a random choice names must resolve, and each reward's
// score events must exist.
TEST_P(CellAndHudContent, EveryRewardNamedByACellOrARewardExists)
{
    for (const char* cell : {"normal", "sidecell", "copperendpoint", "silverendpoint", "goldendpoint", "timecell",
                             "bonuscell"}) {
        const CellClass* c = item<CellClass>(cell);
        ASSERT_NE(c, nullptr) << cell;
        // The frenzy reward, and each colour's reward and extra reward, must be a known reward of
        // any of the three kinds.
        EXPECT_TRUE(isReward(c->frenzyReward)) << cell;
        for (const auto& [colour, record] : c->colourRewards) {
            EXPECT_TRUE(isReward(record.reward)) << cell << " " << colour;
            EXPECT_TRUE(isReward(record.extraReward)) << cell << " " << colour;
        }
    }
    const CellRewardSequenceClass* shower = item<CellRewardSequenceClass>("coinshower");
    ASSERT_NE(shower, nullptr);
    for (const std::string& name : shower->sequence)
        EXPECT_TRUE(isReward(name)) << name;
    const CellRewardRandomClass* lucky = item<CellRewardRandomClass>("luckycoin");
    ASSERT_NE(lucky, nullptr);
    // The random choice's items pair each reward name with a running total; only the names are
    // checked.
    for (const auto& [name, total] : lucky->rewards.getItems())
        EXPECT_TRUE(isReward(name)) << name;
    for (const char* reward : {"coin_copper", "coin_silver", "coin_gold", "frenzyreward", "star", "lightning", "time"}) {
        const CellRewardClass* r = item<CellRewardClass>(reward);
        ASSERT_NE(r, nullptr) << reward;
        // The scoreEvent text is a comma list, and each entry must be a scoring event.
        expectScoringEvents(r->scoreEvent, reward);
    }
}

// A cell paid in a metal throws one coin of that metal, not the copper one
// as well.
TEST_P(CellAndHudContent, EachMetalsCoinRewardThrowsOneCoinOfItsMetal)
{
    // Each coin reward is paired with the flip animation of its own metal.
    for (const auto& [reward, anim] : {std::pair<const char*, const char*>{"coin_copper", "copperCoinFlip"},
                                       {"coin_silver", "silverCoinFlip"},
                                       {"coin_gold", "goldCoinFlip"}}) {
        std::vector<std::string> coins;
        // Gathers the flip animation of every popcoin action across all give delays. A second
        // popcoin, or one without a flipanim, makes the list differ from the single expected
        // entry.
        for (const auto& [delay, actions] : item<CellRewardClass>(reward)->giveActions)
            for (const auto& action : actions)
                if (action->action == "popcoin")
                    coins.push_back(action->params.getString("flipanim", ""));
        EXPECT_EQ(coins, std::vector<std::string>{anim}) << reward;
    }
}

// Checks the names the HUD parts and the character refer to: the HUD's coin scale and timer, the
// timer and meter events, and the character's states, events, quotes and animation events.
TEST_P(CellAndHudContent, TheHudPartsAndTheCharacterFindWhatTheyName)
{
    const VornhelmHUDClass* hud = item<VornhelmHUDClass>("std");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(has<CoinScaleClass>(hud->coinScaleClass));
    EXPECT_TRUE(has<GameTimerClass>(hud->gameTimerClass));
    EXPECT_EQ(item<CoinScaleClass>("std")->stacks.size(), 3u);

    const GameTimerClass* timer = item<GameTimerClass>("std");
    // Four timer segments. The segments' countdown events and character states are checked below.
    ASSERT_EQ(timer->segments.size(), 4u);
    expectScoringEvents(timer->countdownEvent, "timer");
    expectScoringEvents(timer->superCountdownEvent, "timer");

    const ClickFrenzyMeterClass* meter = item<ClickFrenzyMeterClass>("std");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->numStars, 5);
    expectScoringEvents(meter->onCellClickScoreEvent, "meter");
    expectScoringEvents(meter->eventOnActive, "meter");

    const MidasDudeClass* midas = item<MidasDudeClass>("std");
    ASSERT_NE(midas, nullptr);
    for (const char* state : {"__base", "normalidle", "clickfrenzy", "sleep"})
        EXPECT_EQ(midas->states.count(state), 1u) << state;
    for (const char* event : {"lastcoin", "losechest", "tapchest"})
        EXPECT_EQ(midas->events.count(event), 1u) << event;
    // A segment's character state is optional, but a non-empty one must name one of the states.
    for (const auto& segment : timer->segments) {
        if (!segment.midasState.empty()) {
            EXPECT_EQ(midas->states.count(segment.midasState), 1u) << segment.midasState;
        }
    }
    // Every name in the state priority list must be a state.
    for (const std::string& state : midas->midasStatePriority)
        EXPECT_EQ(midas->states.count(state), 1u) << state;

    std::set<std::string> animEvents;
    // Each quote's string must be a game string. The visuals' non-empty animation events are
    // collected across all states and events.
    auto checkQuotesAndVisuals = [&](const MidasDudeEventClass::Quotes& quotes,
                                     const MidasDudeEventClass::Visuals& visuals) {
        for (const auto& [quote, total] : quotes.getItems())
            EXPECT_TRUE(has<GameStringClass>(quote->string)) << quote->string;
        for (const auto& [visual, total] : visuals.getItems())
            if (!visual->animEvent.empty())
                animEvents.insert(visual->animEvent);
    };
    for (const auto& [name, state] : midas->states)
        checkQuotesAndVisuals(state->quotes, state->visuals);
    for (const auto& [name, event] : midas->events)
        checkQuotesAndVisuals(event->quotes, event->visuals);
    // Across all states and events, the only animation event named is chesttapped.
    EXPECT_EQ(animEvents, std::set<std::string>{"chesttapped"});
}

// The creatures: each of its type, tagged "creature" on a fixed path, with
// the layers of its conditions, the sounds of its events (its own when it
// pays out), the looks and sounds it names in the theme, and a place in the
// specials.
TEST_P(CellAndHudContent, TheCreaturesHaveTheirLooksSoundsAndPlaceInTheSpecials)
{
    // Checks each creature cell's type, path tag, fixed path id, layers, sounds, theme entries and
    // place in the specials pool.
    Theme* theme = getCurrentTheme();
    ASSERT_NE(theme, nullptr);
    // Reads a file under the game data folder into one string; a file that cannot be read gives an
    // empty one.
    auto fileText = [](const std::string& path) {
        std::ifstream file(std::string(VH_GAMEDATA_DIR) + "/" + path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const std::string themeText = fileText("config/themes/base.xml");
    const std::string boardText = fileText("config/data/board.xml");
    // Cuts the specials pool out of the board file. If the closing tag is missing, the substring
    // runs to the end of the file.
    const size_t specialsAt = boardText.find("<cellspawningpoolclass name=\"specials\">");
    ASSERT_NE(specialsAt, std::string::npos);
    const std::string specials =
        boardText.substr(specialsAt, boardText.find("</cellspawningpoolclass>", specialsAt) - specialsAt);
    const struct {
        const char* cell;
        std::vector<const char*> conditions;  // shown by a layer of their own
    } creatures[] = {{"siren", {"singing"}}, {"spinner", {"spinning", "shaking"}}, {"acidglob", {}}, {"starglob", {}}};
    for (const auto& creature : creatures) {
        SCOPED_TRACE(creature.cell);
        const CellClass* c = item<CellClass>(creature.cell);
        ASSERT_NE(c, nullptr);
        // Each creature's type is its own cell name, for example siren.
        EXPECT_EQ(c->type, creature.cell);
        EXPECT_EQ(c->pathTags.count("creature"), 1u);
        // The fixed path id must be set, and must not be the text "invalid".
        EXPECT_FALSE(c->explicitPathId.empty());
        EXPECT_NE(c->explicitPathId, "invalid");
        std::set<std::string> shown;
        for (const auto& [name, layer] : c->layers) {
            if (!layer->resource.empty()) {
                EXPECT_NE(themeText.find("name=\"" + layer->resource + "\""), std::string::npos) << name;
            }
            // Gathers the view groups of every layer, so that each listed condition can be found
            // among them.
            shown.insert(layer->viewGroups.begin(), layer->viewGroups.end());
        }
        for (const char* condition : creature.conditions)
            EXPECT_EQ(shown.count(condition), 1u) << condition;
        for (const char* event : {"onreward", "sparkleentered", "sparklecrossed", "sparkleexited", "switchfrom",
                                  "switchto", "fastswitchto"})
            EXPECT_EQ(c->sounds.count(event), 1u) << event;
        // The first payout sound is the cell name followed by "reward", for example sirenreward.
        EXPECT_EQ(c->sounds.at("onreward").at(0)->sound, std::string(creature.cell) + "reward");
        for (const auto& [event, sounds] : c->sounds)
            for (const RefPtr<CellSoundEvent>& sound : sounds)
                EXPECT_TRUE(theme->playSound(sound->sound, 0.0f)) << event;
        // The specials pool text must name the creature as cellclass="...".
        EXPECT_NE(specials.find(std::string("cellclass=\"") + creature.cell + "\""), std::string::npos);
    }
    EXPECT_EQ(item<CellClass>("siren")->attributes.getString("songsound", ""), "sirensong");
    for (const char* sound : {"sirensong", "spinnercountdown", "acidspit", "timerfreezebreak"})
        EXPECT_TRUE(theme->playSound(sound, 0.0f)) << sound;
    for (const char* effect : {"acidspray", "icedebris"})
        EXPECT_NE(themeText.find("particleEffect name=\"" + std::string(effect) + "\""), std::string::npos) << effect;
}

// The suite runs only on loose files, and sourceName gives the instance its name.
INSTANTIATE_TEST_SUITE_P(Sources, CellAndHudContent, ::testing::Values(datatest::Source::LOOSE_FILES),
                         datatest::sourceName);

} // namespace
