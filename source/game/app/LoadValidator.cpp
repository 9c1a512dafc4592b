/*
 * Checks the loaded game data before the title, and every lack it finds is a fatal error naming
 * the class and the item. run calls the checks in a fixed order. Each check walks data classes
 * through forEach, which visits the loaded set and then each chapter's private level set, seeing
 * any item once. Layout checks share one LayoutItemScan per file in scans_, so a layout named by
 * many classes is parsed once for the validator's life. checkStatistics fills stats_ before
 * checkStat looks names up in it.
 */
#include "source/game/app/LoadValidator.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "resources/AnimationData.h"
#include "engine/StringUtil.h"
#include "resources/VornhelmTheme.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/CellClass.h"
#include "source/data/CellRewardClass.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStatsClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/GameStringClass.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/RewardActionWords.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"
#include "source/game/app/LayoutItemScan.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace {

using Items = RequiredLayoutItems;

// The coin clip a coin reward throws when it names none.
constexpr const char* kDefaultCoinClip = "copperCoinFlip";
// The frames the coin scale shows of a landed coin.
constexpr int kCoinFrames[] = {3, 9};

} // namespace

// Only stores its arguments; nothing is parsed or looked up until run or a check is called.
LoadValidator::LoadValidator(DataSet* set, std::string loadingLayout, bool loadingLoose)
    : set_(set), loadingLayout_(std::move(loadingLayout)), loadingLoose_(loadingLoose)
{
}

LoadValidator::~LoadValidator() = default;

template <class T, class Visit>
void LoadValidator::forEach(Visit visit)
{
    // With no set, every check that walks data classes does nothing.
    if (!set_)
        return;
    // The chapters' own sets (their levels and what those alone use) first
    // gathered once; each item is visited once however many chains hold it.
    if (!setsGathered_) {
        // The set list is built on the first call and reused by every later one, including forEach
        // calls nested inside another forEach's visitor.
        setsGathered_ = true;
        sets_.push_back(set_);
        set_->visitItems(dataClassTypeName<VornhelmChapterClass>() + " / ",
                         [&](const std::string&, IBaseDataItem* item) {
                             if (auto* chapter = dynamic_cast<VornhelmChapterClass*>(item))
                                 if (chapter->privateLevels)
                                     sets_.push_back(chapter->privateLevels.get());
                         });
    }
    const std::string prefix = dataClassTypeName<T>() + " / ";
    // seen belongs to this call only, so an item held by both the loaded set and a chapter set is
    // visited once per walk.
    std::set<IBaseDataItem*> seen;
    for (DataSet* set : sets_)
        set->visitItems(prefix, [&](const std::string& key, IBaseDataItem* item) {
            // Returns early for an item already visited in this walk.
            if (!seen.insert(item).second)
                return;
            // Items of other classes under the prefix are skipped. The visitor gets the key
            // without the prefix: if the type name were "CellClass", the key "CellClass / gold"
            // would pass "gold".
            if (T* typed = dynamic_cast<T*>(item))
                visit(key.substr(prefix.size()), *typed);
        });
}

void LoadValidator::run()
{
    // The timing covers all eight checks. The log reports scans_.size(), the number of distinct
    // layout files parsed.
    const auto start = std::chrono::steady_clock::now();
    checkLayouts();
    checkQuotes();
    checkCoinClips();
    checkMapPaths();
    checkStatistics();
    checkLevelNames();
    checkBuildingTiers();
    checkRewardActions();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (engine::Engine* engine = engine::getEngine())
        engine->log("DATA CHECKS PASSED: %zu LAYOUTS IN %.1f MS\n", scans_.size(), ms);
}

// --- layouts -------------------------------------------------------------------------------------

const LayoutItemScan& LoadValidator::scan(const std::string& file, bool looseOnly)
{
    // operator[] inserts an empty slot for a new file, so the cache is keyed by the file name
    // exactly as written.
    std::unique_ptr<LayoutItemScan>& scan = scans_[file];
    if (!scan) {
        scan = std::make_unique<LayoutItemScan>();
        engine::Engine* engine = engine::getEngine();
        // Files-only mode is switched on just around the read and back off before any fatal error.
        // It only affects a file's first read; later calls return the cached scan whatever
        // looseOnly says.
        if (looseOnly && engine)
            engine->setFilesOnly(true);
        const bool read = scan->read(file);
        if (looseOnly && engine)
            engine->setFilesOnly(false);
        if (!read)
            engine::fatalError("LAYOUT %s CANNOT BE OPENED", file.c_str());
    }
    return *scan;
}

void LoadValidator::require(const std::string& file, Items::User user, const std::string& className,
                            const DataKeys& dataKeys, int numbered)
{
    // An empty name means the class has no layout, so nothing of that user is required.
    if (file.empty())
        return;
    // Only the loading screen is read from loose files, and only when the validator was built with
    // loadingLoose.
    const LayoutItemScan& layout = scan(file, user == Items::User::LoadingScreen && loadingLoose_);
    auto need = [&](const std::string& item, Items::Kind kind) {
        if (!layout.has(item, kind))
            engine::fatalError("LAYOUT %s LACKS \"%s\"", file.c_str(), item.c_str());
    };
    for (const Items::Item& row : Items::of(user)) {
        switch (row.naming) {
        case Items::Naming::Fixed:
            need(row.name, row.kind);
            break;
        // Requires the row name with each index appended. A row named "slot" with numbered 3 needs
        // slot0, slot1 and slot2; with numbered 0 nothing is required.
        case Items::Naming::Numbered:
            for (int i = 0; i < numbered; ++i)
                need(row.name + std::to_string(i), row.kind);
            break;
        // Each pair whose key matches the row's name must name an item; a repeated key requires
        // each of its values. A row whose key is absent from dataKeys requires nothing, but a
        // present key with an empty value is fatal.
        case Items::Naming::DataKey:
            for (const auto& [key, value] : dataKeys) {
                if (key != row.name)
                    continue;
                if (value.empty())
                    engine::fatalError("%s %s NAMES NO \"%s\" OF LAYOUT %s", Items::userName(user),
                                       className.c_str(), key.c_str(), file.c_str());
                need(value, row.kind);
            }
            break;
        }
    }
}

void LoadValidator::checkLayouts()
{
    // The loading screen has no data class of its own, so "std" stands in as the class name in
    // messages.
    require(loadingLayout_, Items::User::LoadingScreen, "std");

    forEach<VornhelmHUDClass>([&](const std::string& name, VornhelmHUDClass& hud) {
        require(hud.layoutFile, Items::User::Hud, name);
        // The chest's pictures are needed only where the chest's group is.
        const std::vector<Items::Item> chest = Items::of(Items::User::JackpotChest);
        if (!hud.layoutFile.empty() && !chest.empty() && scan(hud.layoutFile).has(chest.front().name, chest.front().kind))
            require(hud.layoutFile, Items::User::JackpotChest, name);
    });
    forEach<GameTimerClass>([&](const std::string& name, GameTimerClass& timer) {
        require(timer.layout, Items::User::GameTimer, name);
    });
    forEach<ClickFrenzyMeterClass>([&](const std::string& name, ClickFrenzyMeterClass& meter) {
        require(meter.layout, Items::User::FrenzyMeter, name, {}, meter.numStars);
    });
    forEach<CoinScaleClass>([&](const std::string& name, CoinScaleClass& scale) {
        require(scale.layout, Items::User::CoinScale, name,
                {{Items::kTrayGroupKey, scale.trayGroup}, {Items::kTrayLowerBoundKey, scale.trayLowerBound}});
    });
    // The money count ends every level: data without levels never shows it.
    bool hasLevels = false;
    // Either a level or a chapter counts as data with levels, and the coin meter's fixed layout is
    // then required.
    forEach<GameLevelClass>([&](const std::string&, GameLevelClass&) { hasLevels = true; });
    forEach<VornhelmChapterClass>([&](const std::string&, VornhelmChapterClass&) { hasLevels = true; });
    if (hasLevels)
        require(Items::kCoinMeterLayout, Items::User::CoinMeter, "");
    forEach<VornhelmJournalClass>([&](const std::string& name, VornhelmJournalClass& journal) {
        require(journal.layoutFile, Items::User::Journal, name);
    });
    forEach<VornhelmBuildingClass>([&](const std::string& name, VornhelmBuildingClass& building) {
        // A building whose layout is kChapterBuildingLayout takes its layout from each chapter
        // instead. Every chapter's buildingLayout is then checked, once per such building; the
        // cached scans keep that from reparsing.
        if (building.layout != kChapterBuildingLayout) {
            require(building.layout, Items::User::Building, name);
            return;
        }
        forEach<VornhelmChapterClass>([&](const std::string& chapterName, VornhelmChapterClass& chapter) {
            require(chapter.buildingLayout, Items::User::Building, chapterName);
        });
    });
    forEach<VornhelmTooltipBackgroundSetClass>(
        [&](const std::string& name, VornhelmTooltipBackgroundSetClass& backgrounds) {
            // The four corner layouts are checked one by one; an empty corner is skipped by
            // require.
            for (const std::string* file : {&backgrounds.upperLeftLayout, &backgrounds.upperRightLayout,
                                            &backgrounds.lowerRightLayout, &backgrounds.lowerLeftLayout})
                require(*file, Items::User::TooltipBackground, name);
        });
    forEach<GameStatsScreenClass>([&](const std::string& name, GameStatsScreenClass& screen) {
        // One medal key per row that attaches a medal, so each row's attach point must be in the
        // layout.
        DataKeys medals;
        for (const GameStatsScreenClass::Stat& row : screen.rows)
            if (!row.medalAttach.empty())
                medals.emplace_back(Items::kMedalAttachKey, row.medalAttach);
        require(screen.layout, Items::User::StatsScreen, name, medals);
    });
}

// --- quotes, coins, maps -------------------------------------------------------------------------

void LoadValidator::checkQuotes()
{
    forEach<MidasDudeClass>([&](const std::string& name, MidasDudeClass& dude) {
        // Null quote entries are skipped; the weight plays no part in the check.
        auto checkList = [&](const std::string& where, const MidasDudeEventClass::Quotes& quotes) {
            for (const auto& [quote, weight] : quotes.getItems()) {
                (void)weight;
                if (!quote)
                    continue;
                // The game string is looked up in the loaded set only. A missing string and one
                // with empty text give the same error.
                auto* string = dynamic_cast<GameStringClass*>(
                    set_->findItem(dataItemKey<GameStringClass>(quote->string)));
                if (!string || string->text.empty())
                    engine::fatalError("QUOTE OF CHARACTER %s (%s) NAMES GAME STRING \"%s\" WITHOUT TEXT",
                                       name.c_str(), where.c_str(), quote->string.c_str());
            }
        };
        // Quotes can sit on the character's events, on its states and on each state's events; all
        // three lists are checked.
        for (const auto& [eventName, event] : dude.events)
            if (event)
                checkList("event " + eventName, event->quotes);
        for (const auto& [stateName, state] : dude.states) {
            if (!state)
                continue;
            checkList("state " + stateName, state->quotes);
            for (const auto& [eventName, event] : state->events)
                if (event)
                    checkList("state " + stateName + ", event " + eventName, event->quotes);
        }
    });
}

void LoadValidator::checkCoinClips()
{
    // emplace keeps the first reward seen for a clip, so each clip is checked once and its error
    // names one reward.
    std::map<std::string, std::string> clips;  // clip -> a reward that throws it
    forEach<CellRewardClass>([&](const std::string& name, CellRewardClass& reward) {
        for (const CellRewardClass::Timeline* timeline : {&reward.prepareActions, &reward.giveActions})
            for (const auto& [time, actions] : *timeline) {
                (void)time;
                for (const RefPtr<CellRewardActionClass>& action : actions)
                    if (action && action->action == "popcoin")
                        clips.emplace(action->params.getString("flipanim", kDefaultCoinClip), name);
            }
    });
    // Without a set or theme, every collected clip is reported missing.
    VornhelmTheme* theme = set_ ? set_->getTheme() : nullptr;
    for (const auto& [clip, reward] : clips) {
        AnimationData* data = theme ? theme->getAnimationData(clip) : nullptr;
        if (!data)
            engine::fatalError("COIN CLIP %s OF CELL REWARD %s IS MISSING", clip.c_str(), reward.c_str());
        // A frame index needs a frame count above it: frame 9 needs at least 10 frames.
        for (int frame : kCoinFrames)
            if (data->getFrameCount() <= static_cast<uint32_t>(frame))
                engine::fatalError("COIN CLIP %s OF CELL REWARD %s HAS NO FRAME %d", clip.c_str(), reward.c_str(),
                                   frame);
    }
}

void LoadValidator::checkMapPaths()
{
    forEach<VornhelmMapClass>([&](const std::string& name, VornhelmMapClass& map) {
        if (!map.spline)
            engine::fatalError("MAP CLASS %s HAS NO MOTION PATH", name.c_str());
    });
}

// --- statistics ----------------------------------------------------------------------------------

void LoadValidator::checkStat(const char* what, const std::string& owner, const std::string& stat)
{
    // Empty names are ignored. The lookup relies on stats_ having been filled by checkStatistics.
    if (!stat.empty() && !stats_.count(stat))
        engine::fatalError("%s %s NAMES UNKNOWN STATISTIC \"%s\"", what, owner.c_str(), stat.c_str());
}

void LoadValidator::checkStatistics()
{
    // Refilled on each call. Without the game statistics item, stats_ stays empty and every
    // statistic named anywhere is fatal.
    stats_.clear();
    auto* gameStats =
        set_ ? dynamic_cast<GameStatsClass*>(set_->findItem(dataItemKey<GameStatsClass>(kGameStats))) : nullptr;
    if (gameStats)
        for (const auto& [name, type] : gameStats->statTypes) {
            (void)type;
            stats_.insert(name);
        }

    forEach<CellClass>([&](const std::string& name, CellClass& cell) {
        for (const std::string& stat : cell.gameStats)
            checkStat("CELL CLASS", name, stat);
    });
    forEach<CellRewardClass>([&](const std::string& name, CellRewardClass& reward) {
        for (const std::string& stat : reward.gameStats)
            checkStat("CELL REWARD", name, stat);
    });
    // Completed paths and their combinations count statistics too.
    forEach<UnlockProcessorClass>([&](const std::string& name, UnlockProcessorClass& processor) {
        for (const std::string& stat : processor.pathGameStats)
            checkStat("UNLOCK PROCESSOR", name, stat);
        for (const UnlockProcessorClass::ComboEmote& emote : processor.comboEmotes)
            for (const std::string& stat : emote.gameStats)
                checkStat("UNLOCK PROCESSOR", name, stat);
    });
    forEach<VornhelmChapterClass>([&](const std::string& name, VornhelmChapterClass& chapter) {
        for (const auto& [stat, value] : chapter.autoStats) {
            (void)value;
            checkStat("CHAPTER", name, stat);
        }
    });
    forEach<GameStatsScreenClass>([&](const std::string& name, GameStatsScreenClass& screen) {
        for (const GameStatsScreenClass::Stat& row : screen.rows) {
            // A term is a number, one of the row's formulas or a statistic.
            auto term = [&](const std::string& text) {
                // A term is skipped when it is empty, parses as a non-zero number such as "2.5",
                // or names one of the row's formulas. Anything else must be a known statistic.
                if (text.empty() || std::atof(text.c_str()) != 0.0 || row.formulas.count(text))
                    return;
                checkStat("STATISTICS SCREEN", name, text);
            };
            term(row.medalThreshold);
            for (const auto& [formulaName, formula] : row.formulas) {
                (void)formulaName;
                term(formula.statName1);
                term(formula.statName2);
            }
        }
    });
}

// --- level names, building tiers and reward actions ---------------------------------------------

namespace {

// The chapter's slot for the game's next bonus level.
constexpr const char* kBonusSlot = "__bonus";

// A chapter with either dataset field set brings data of its own when it is played.
bool loadsData(const VornhelmChapterClass& chapter)
{
    return !chapter.chapterPreDataSet.empty() || !chapter.chapterDataSet.empty();
}

} // namespace

void LoadValidator::checkLevelNames()
{
    if (!set_)
        return;
    // A name is made only when play reaches its place, in the data loaded by
    // then: a game's or a chapter's own dataset may bring it, and such a
    // list is left to that moment.
    std::set<std::string> chaptersOfGamesWithData;
    // Every chapter in the progression of a game with its own dataset is left unchecked below.
    forEach<VornhelmGameMgrClass>([&](const std::string&, VornhelmGameMgrClass& game) {
        if (!game.dataset.empty())
            chaptersOfGamesWithData.insert(game.chapterProgression.begin(), game.chapterProgression.end());
    });
    std::set<std::string> chaptersWithData;
    forEach<VornhelmChapterClass>([&](const std::string& name, VornhelmChapterClass& chapter) {
        // Recorded before the skip, because the bonus-level check below needs every chapter that
        // loads data.
        if (loadsData(chapter))
            chaptersWithData.insert(name);
        if (loadsData(chapter) || chaptersOfGamesWithData.count(name))
            return;
        // Level names resolve in the chapter's private set when it has one, otherwise in the
        // loaded set. The bonus slot entry is not a level name.
        DataSet* levels = chapter.privateLevels ? chapter.privateLevels.get() : set_;
        for (const std::string& entry : chapter.levelProgression)
            if (entry != kBonusSlot &&
                !dynamic_cast<GameLevelClass*>(levels->findItem(dataItemKey<GameLevelClass>(entry))))
                engine::fatalError("CHAPTER %s NAMES UNKNOWN LEVEL \"%s\" IN \"levelprogression\"", name.c_str(),
                                   entry.c_str());
    });
    forEach<VornhelmGameMgrClass>([&](const std::string& name, VornhelmGameMgrClass& game) {
        // A game is skipped when it or any chapter in its progression loads data, since its bonus
        // levels may arrive with that data.
        const bool laterData =
            !game.dataset.empty() || std::any_of(game.chapterProgression.begin(), game.chapterProgression.end(),
                                                 [&](const std::string& chapter) {
                                                     return chaptersWithData.count(chapter) != 0;
                                                 });
        if (laterData)
            return;
        for (const std::string& round : game.bonusLevelProgression)
            if (!dynamic_cast<BonusLevelClass*>(set_->findItem(dataItemKey<BonusLevelClass>(round))))
                engine::fatalError("GAME OPTIONS %s NAMES UNKNOWN BONUS LEVEL \"%s\" IN \"bonuslevelprogression\"",
                                   name.c_str(), round.c_str());
    });
}

namespace {

// The tier names a level's tier name stands for in the building, as the
// building reads it when the level is won: the name lower-cased, and a bonus
// tier's one statue for each bonus slot it may fill.
std::vector<std::string> buildingTiersOf(const std::string& tier, const VornhelmBuildingClass& building)
{
    // The tier is lower-cased, and the sign of maxBonusStatues is ignored. Tier "Gold", listed in
    // bonusTiers, with 3 or -3 statues gives gold_0, gold_1 and gold_2. Otherwise the result is
    // just {"gold"}.
    const std::string name = toLowerCopy(tier);
    const int variants = building.maxBonusStatues < 0 ? -building.maxBonusStatues : building.maxBonusStatues;
    if (!building.bonusTiers.count(name) || variants == 0)
        return {name};
    std::vector<std::string> statues;
    for (int i = 0; i < variants; ++i)
        statues.push_back(name + "_" + std::to_string(i));
    return statues;
}

// A level funds its tier when it is won: without a tier, or with one its
// chapter's building does not hold, that moment is fatal.
void checkLevelTier(const char* kind, const std::string& level, const std::string& tier, const std::string& chapter,
                    const VornhelmBuildingClass* building, const std::string& buildingName)
{
    // A missing tier is fatal even when the chapter has no building.
    if (tier.empty())
        engine::fatalError("%s %s (CHAPTER %s) NAMES NO \"buildingtiername\"", kind, level.c_str(), chapter.c_str());
    // Without a building, only the tier's presence is checked.
    if (!building)
        return;
    for (const std::string& name : buildingTiersOf(tier, *building))
        if (!building->tiers.count(name))
            engine::fatalError("%s %s (CHAPTER %s) NAMES BUILDING TIER \"%s\", WHICH BUILDING %s LACKS", kind,
                               level.c_str(), chapter.c_str(), name.c_str(), buildingName.c_str());
}

} // namespace

void LoadValidator::checkBuildingTiers()
{
    if (!set_)
        return;
    // Every bonus level needs a tier name, whether or not any game lists it.
    forEach<BonusLevelClass>([&](const std::string& name, BonusLevelClass& bonus) {
        if (bonus.buildingTierName.empty())
            engine::fatalError("BONUS LEVEL %s NAMES NO \"buildingtiername\"", name.c_str());
    });
    // Any bonus level of a game's list may fill a chapter's bonus slot.
    std::set<std::string> bonusLevels;
    // The union of all games' bonus lists, since any of them may fill any chapter's bonus slot.
    forEach<VornhelmGameMgrClass>([&](const std::string&, VornhelmGameMgrClass& game) {
        bonusLevels.insert(game.bonusLevelProgression.begin(), game.bonusLevelProgression.end());
    });
    forEach<VornhelmChapterClass>([&](const std::string& chapterName, VornhelmChapterClass& chapter) {
        // The building is found by the chapter's buildingScript in the loaded set. An empty or
        // unmatched name leaves it null, so only tier presence is checked.
        const VornhelmBuildingClass* building =
            chapter.buildingScript.empty()
                ? nullptr
                : dynamic_cast<VornhelmBuildingClass*>(
                      set_->findItem(dataItemKey<VornhelmBuildingClass>(chapter.buildingScript)));
        DataSet* levels = chapter.privateLevels ? chapter.privateLevels.get() : set_;
        for (const std::string& entry : chapter.levelProgression) {
            if (entry == kBonusSlot) {
                // Every bonus level listed by any game is checked against this chapter's building.
                // Names that are not bonus levels are skipped here.
                for (const std::string& bonusName : bonusLevels)
                    if (auto* bonus = dynamic_cast<BonusLevelClass*>(
                            set_->findItem(dataItemKey<BonusLevelClass>(bonusName))))
                        checkLevelTier("BONUS LEVEL", bonusName, bonus->buildingTierName, chapterName, building,
                                       chapter.buildingScript);
                continue;
            }
            // Unknown level names are skipped here; checkLevelNames reports them for chapters that
            // load no data.
            if (auto* level = dynamic_cast<GameLevelClass*>(levels->findItem(dataItemKey<GameLevelClass>(entry))))
                checkLevelTier("LEVEL", entry, level->buildingTierName, chapterName, building, chapter.buildingScript);
        }
    });
}

void LoadValidator::checkRewardActions()
{
    // Each action in both timelines must be a known reward action word; null actions are skipped.
    forEach<CellRewardClass>([&](const std::string& name, CellRewardClass& reward) {
        for (const CellRewardClass::Timeline* timeline : {&reward.prepareActions, &reward.giveActions})
            for (const auto& [time, actions] : *timeline) {
                (void)time;
                for (const RefPtr<CellRewardActionClass>& action : actions)
                    if (action && !RewardActionWords::isWord(action->action))
                        engine::fatalError("CELL REWARD %s NAMES UNKNOWN REWARD ACTION \"%s\"", name.c_str(),
                                           action->action.c_str());
            }
    });
}
