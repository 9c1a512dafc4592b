// The game as it ships (its registration call, its start, its data folder)
// with one addition for the end-to-end tests: time holds on request through
// the hold files (HoldFiles.h). While a hold lasts the game's frames run with
// time steps of 0 and the held picture stays on the screen; "quit" ends the
// program. Every game class is the game's own: the registration call fills
// every slot, and nothing here stands in for one. Each time another screen
// comes to rest on top of the
// title's menu stack (the sky's) or of the land's, the harness logs
// "E2E SHOWN <layout file>", so that a test clicks only what takes input,
// followed by what the screen then shows: a line "E2E TEXT <item>: <text>"
// for each named text and "E2E CHECK <box>: 0|1" for each check box. Each
// time the camera comes to rest on another region it logs
// "E2E REGION <region>", and each time the music asked for (the top of the
// application's music stack) changes, "E2E MUSIC <name>". While a game
// runs, the harness logs each change of its score ("E2E SCORE <score>"), of
// its continues ("E2E CONTINUES <n>"),
// of whether the current level's board is quiet ("E2E BOARD QUIET 0|1"),
// of the number of endpoints on a normal level's board ("E2E ENDPOINTS <n>"),
// and of the page its journal stands on, readable and at rest
// ("E2E JOURNAL <page>/<pages>", "E2E JOURNAL CLOSED" once it closes),
// of its click-frenzy meter's state and filled stars ("E2E METER <state>
// <stars>") and of the meter's score factor ("E2E SCOREMULT <text>"). Each
// sound the game starts is logged as "E2E SOUND <name>". What the HUD shows
// is logged as it changes: its named texts ("E2E HUD <item>: <text>"), whether
// its jackpot chest is on the screen ("E2E HUD CHEST 0|1"), whether its sun
// timer is ("E2E HUD TIMER 0|1") and the
// character's quote ("E2E QUOTE <text>", "E2E QUOTE HIDDEN" once it goes).
// Each time the game hears that its window gained or lost the focus it
// logs "E2E ACTIVE 1|0". The loading screen logs its job text ("E2E LOADING <text>", once per frame
// for "Initializing Game") and its bar's fill ("E2E LOADING BAR <percent>").
// The open journal logs the buttons it shows ("E2E JOURNAL BUTTONS <names>"),
// and each statistics screen among its pages (named after its layout file)
// its counting: its state and row ("E2E STATS <screen> <state> <row>"), a
// hurried count ("E2E STATS <screen> SPEED <factor>"), each medal as it
// shows ("E2E STATS <screen> MEDAL <item>") and, once done, its rows' and
// score's texts ("E2E STATS <screen> <item>: <text>"). Besides the holds the test asks for, the message
// "holdon" makes the program hold by itself at the first frame that shows
// what it names: "quote <event>" the character's quote of that event,
// "stats <state>" a statistics screen in that state, "map <state>" the
// game's world map in that state, and "thingy" the first frame of a bonus
// round's play in which a live thingy could be clicked into the pot: at that
// hold the harness logs where the oldest such thingy is on the screen ("E2E
// THINGY AT <x> <y>"), so that a click finds it there however slowly the
// frames ran, whatever the round's clock. A click a thingy takes is logged
// as "E2E THINGY CLICKED <definition>".
#include "dxdriver/CreateApplication.h"
#include "engine/Component.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "engine/sigslot.h"
#include "source/game/app/CreateVornhelmApp.h"
#include "source/game/app/LoadingState.h"
#include "source/game/app/VornhelmApp.h"
#include "source/tools/VornhelmScene.h"
#include "source/game/factories/GameFactories.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/bonuslevel/BonusLevelStates.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/IGameLevel.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/MidasDude.h"
#include "source/game/hud/VornhelmHUD.h"
#include "source/game/map/VornhelmMap.h"
#include "source/game/statscreen/GameStatsScreen.h"
#include "tests/e2e/HoldFiles.h"
#include "engine/Container.h"
#include "ui/CheckBox.h"
#include "ui/GenericScreen.h"
#include "ui/MenuStack.h"
#include "ui/TextItem.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

class HoldHarness : public sigslot::HasSlots {
public:
    explicit HoldHarness(engine::Engine* engine) : engine_(engine)
    {
        // Before the application's own update, so that its frames see the held time.
        engine->updateSignal.connect(this, &HoldHarness::onUpdate);
        engine->activationSignal.connect(this, &HoldHarness::onActivation);
    }

private:
    // The game's window gained or lost the focus as the game hears of it
    // (the scene takes no clicks while it has not got it).
    void onActivation(bool active) { engine_->debugPrint("E2E ACTIVE %d\n", active ? 1 : 0); }

    void onUpdate(engine::UpdateContext* context)
    {
        if (files_.has("quit")) {
            engine_->quit(0);
            return;
        }
        std::string holdOn;
        if (files_.take("holdon", holdOn))
            holdOn_ = holdOn;
        logWhatChanged();
        // A round's thingies are offered only while it plays.
        if (holdOn_ == "thingy" && !bonusPlaying_)
            holdOn_.clear();
        takeOverDrawing();
        if (!files_.letGo()) {
            context->timeStep = 0.0f;
            return;
        }
        if (files_.isRequested() || holdOnMet()) {
            if (holdOn_ == "thingy" && thingyAt_)
                engine_->debugPrint("E2E THINGY AT %d %d\n", thingyAt_->x, thingyAt_->y);
            holdOn_.clear();
            files_.hold();
            context->timeStep = 0.0f;
        }
    }

    // Whether this frame shows what the "holdon" message asked for.
    bool holdOnMet() const
    {
        if (holdOn_.empty())
            return false;
        if (holdOn_.rfind("quote ", 0) == 0)
            return quote_.showing && quote_.event == holdOn_.substr(6);
        if (holdOn_.rfind("stats ", 0) == 0)
            return statsStates_.count(holdOn_.substr(6)) != 0;
        if (holdOn_.rfind("map ", 0) == 0)
            return mapState_ == holdOn_.substr(4);
        if (holdOn_ == "thingy")
            return thingyAt_.has_value();
        return false;
    }

    // The held picture must stay on the back surface: the harness draws the
    // game's root in place of the application's clear and the scene's own
    // draw (over a held picture the scene would blend its soft edges once
    // more wherever nothing opaque lies beneath).
    void takeOverDrawing()
    {
        if (drawing_)
            return;
        GenericApplication* app = getGenericApplication();
        if (auto* slots = dynamic_cast<sigslot::HasSlots*>(app))
            engine_->drawSignal.disconnect(slots);
        if (auto* scene = dynamic_cast<sigslot::HasSlots*>(engine_->getRoot()))
            engine_->drawSignal.disconnect(scene);
        engine_->drawSignal.connect(this, &HoldHarness::onDraw);
        drawing_ = true;
    }

    // The screens at rest on top, the camera's region and the music.
    void logWhatChanged()
    {
        auto* app = dynamic_cast<VornhelmApp*>(getGenericApplication());
        if (!app)
            return;
        if (!soundsHeard_) {
            app->soundPlayed.connect(this, &HoldHarness::onSoundPlayed);
            soundsHeard_ = true;
        }
        logLoading(app);
        logTopScreen(app, app->getSkyStack(), skyShown_);
        logTopScreen(app, app->getLandStack(), landShown_);
        logRegionAtRest(app->getScene());
        logGame();
        const std::deque<std::string>& music = app->getMusicStack();
        const std::string top = music.empty() ? std::string() : music.back();
        if (top != music_) {
            music_ = top;
            engine_->debugPrint("E2E MUSIC %s\n", top.c_str());
        }
    }

    // The loading screen as the last frame drew it: its job text as it
    // changes, and again for every frame of "Initializing Game"; its bar's
    // fill in percent as it grows.
    void logLoading(VornhelmApp* app)
    {
        if (!app->getLoadingState() || app->getCurrentState() != app->getLoadingState())
            return;
        GenericScreen* screen = app->getLoadingState()->getScreen();
        if (!screen)
            return;
        const TextItem* job = screen->findTextItem("job");
        const std::string text = job ? job->getString() : std::string();
        if (text != loadingJob_ || text == "Initializing Game") {
            loadingJob_ = text;
            engine_->debugPrint("E2E LOADING %s\n", text.c_str());
        }
        const engine::Component* bar = screen->findComponent("loadbar");
        const int fill = bar ? static_cast<int>(bar->getScale().x * 100.0f) : -1;
        if (fill != loadingBar_) {
            loadingBar_ = fill;
            engine_->debugPrint("E2E LOADING BAR %d\n", fill);
        }
    }

    // The running game's score, its level's board and its journal.
    void logGame()
    {
        VornhelmGameMgr* manager = getRunningGameMgr();
        statsStates_.clear();
        const auto* map = manager ? dynamic_cast<const VornhelmMap*>(manager->map.get()) : nullptr;
        mapState_ = map ? map->getStateName() : "";
        if (!manager) {
            bonusPlaying_ = false;
            thingyAt_.reset();
            clickedThingies_.clear();
            score_ = 0;
            continues_ = -1;
            hudTexts_.clear();
            chest_ = -1;
            timer_ = -1;
            quote_ = Quote();
            journalButtons_.clear();
            statsScreens_.clear();
            return;
        }
        logHud(manager);
        logStatsScreens(manager->journal.get());
        if (manager->progress.score != score_) {
            score_ = manager->progress.score;
            engine_->debugPrint("E2E SCORE %d\n", score_);
        }
        if (manager->progress.continues != continues_) {
            continues_ = manager->progress.continues;
            engine_->debugPrint("E2E CONTINUES %d\n", continues_);
        }
        IGameLevel* level = manager->currentLevel();
        const int quiet = level ? (level->isBoardQuiet() ? 1 : 0) : -1;
        if (quiet != quiet_) {
            quiet_ = quiet;
            if (quiet >= 0)
                engine_->debugPrint("E2E BOARD QUIET %d\n", quiet);
        }
        const auto* normal = dynamic_cast<const GameLevel*>(level);
        const int endpoints = normal ? static_cast<int>(normal->energyCells.size()) : -1;
        if (endpoints != endpoints_) {
            endpoints_ = endpoints;
            if (endpoints >= 0)
                engine_->debugPrint("E2E ENDPOINTS %d\n", endpoints);
        }
        logFrenzyMeter(manager);
        logBonusRound(level);
        const VornhelmJournal* journal = manager->journal.get();
        std::string page;
        if (journal && journal->canScroll() && journal->getViewHeight() > 0.0f &&
            journal->getScrollPosition() == journal->getScrollTarget()) {
            const float view = journal->getViewHeight();
            const int at = static_cast<int>(journal->getScrollTarget() / view + 0.5f) + 1;
            const int pages = static_cast<int>(journal->getContentHeight() / view + 0.5f);
            page = std::to_string(at) + "/" + std::to_string(pages);
        } else if (!journalPage_.empty() && journal && std::string(journal->getStateName()) == "Paging") {
            return; // still paging; rolling up counts as closed
        }
        if (page == journalPage_)
            return;
        journalPage_ = page;
        engine_->debugPrint("E2E JOURNAL %s\n", page.empty() ? "CLOSED" : page.c_str());
        if (!page.empty())
            logJournalButtons(const_cast<VornhelmJournal*>(journal));
    }

    // The buttons the journal at rest shows (and takes clicks on).
    void logJournalButtons(VornhelmJournal* journal)
    {
        std::string shown;
        for (const char* name : {"upbutton", "downbutton", "okbutton"}) {
            engine::Component* button = journal->findComponent(name, false);
            if (button && button->getAlpha() > 0.0f && button->isInteractive())
                shown += shown.empty() ? name : std::string(" ") + name;
        }
        if (shown == journalButtons_)
            return;
        journalButtons_ = shown;
        engine_->debugPrint("E2E JOURNAL BUTTONS %s\n", shown.c_str());
    }

    // Whether the component is drawn: it and its ancestors unhidden and not
    // transparent, in the scene.
    static bool onScreen(const engine::Component* component)
    {
        if (!component || !component->isInScene())
            return false;
        for (const engine::Component* c = component; c; c = c->getParent())
            if ((c->getMaskFlags() & engine::Component::FLAG_VISIBLE) || c->getAlpha() <= 0.0f)
                return false;
        return true;
    }

    // The HUD's texts, its chest and the character's quote.
    void logHud(VornhelmGameMgr* manager)
    {
        auto* hud = dynamic_cast<VornhelmHUD*>(manager->hud.get());
        GenericScreen* layout = hud ? hud->getLayout() : nullptr;
        if (!layout)
            return;
        for (const char* name : {"goalText", "continues", "scoreboardtext", "jackpots"}) {
            const TextItem* text = layout->findTextItem(name, false);
            const std::string now = text && onScreen(text) ? text->getString() : std::string("-");
            auto known = hudTexts_.find(name);
            if (known != hudTexts_.end() && known->second == now)
                continue;
            hudTexts_[name] = now;
            engine_->debugPrint("E2E HUD %s: %s\n", name, now.c_str());
        }
        const int chest = onScreen(layout->findComponent("chestanim", false)) ? 1 : 0;
        if (chest != chest_) {
            chest_ = chest;
            engine_->debugPrint("E2E HUD CHEST %d\n", chest);
        }
        const auto* sun = dynamic_cast<const engine::Container*>(layout->findComponent("suntimerlayer1", false));
        const int timer = sun && onScreen(sun) && sun->getChildCount() > 0 ? 1 : 0;
        if (timer != timer_) {
            timer_ = timer;
            engine_->debugPrint("E2E HUD TIMER %d\n", timer);
        }
        MidasDude* midas = hud->getMidas();
        Quote quote;
        if (midas && midas->isQuoteShowing()) {
            quote.showing = true;
            const TextItem* text = midas->getQuoteText();
            quote.text = text ? text->getString() : std::string();
            if (midas->getCurrentState() == midas->getInEventState())
                quote.event = midas->getCurrentEventName();
        }
        if (quote.showing == quote_.showing && quote.text == quote_.text) {
            quote_ = quote;
            return;
        }
        quote_ = quote;
        engine_->debugPrint("E2E QUOTE %s\n", quote.showing ? quote.text.c_str() : "HIDDEN");
    }

    // The counting of the journal's statistics screens.
    void logStatsScreens(VornhelmJournal* journal)
    {
        std::map<const GameStatsScreen*, StatsSeen> seen;
        if (journal)
            for (const RefPtr<engine::Component>& page : journal->getPages())
                if (auto* screen = dynamic_cast<GameStatsScreen*>(page.get()))
                    seen[screen] = logStatsScreen(screen);
        statsScreens_ = std::move(seen);
    }

    struct StatsSeen {
        std::string state;
        float speed = 1.0f;
        std::set<std::string> medals;
    };

    StatsSeen logStatsScreen(GameStatsScreen* screen)
    {
        const GameStatsScreenClass* screenClass = screen->getDataClass();
        // Named after its layout file: "chapter", "postchapter".
        const std::string name =
            screenClass ? std::filesystem::path(screenClass->layout).stem().string() : std::string("?");
        const auto known = statsScreens_.find(screen);
        StatsSeen was = known != statsScreens_.end() ? known->second : StatsSeen();
        StatsSeen now;
        const GameStatsScreen::GameStatsScreenState* state = screen->getCurrentState();
        now.state = std::string(state ? state->getName() : "None") + " " + std::to_string(screen->currentRow);
        if (state)
            statsStates_.insert(state->getName());
        now.speed = screen->speed;
        if (now.speed != was.speed)
            engine_->debugPrint("E2E STATS %s SPEED %g\n", name.c_str(), now.speed);
        if (now.state != was.state)
            engine_->debugPrint("E2E STATS %s %s\n", name.c_str(), now.state.c_str());
        if (screenClass)
            for (const GameStatsScreenClass::Stat& row : screenClass->rows) {
                if (row.medalAttach.empty() || !onScreen(screen->findComponent(row.medalAttach, false)))
                    continue;
                now.medals.insert(row.medalAttach);
                if (was.medals.count(row.medalAttach) == 0)
                    engine_->debugPrint("E2E STATS %s MEDAL %s\n", name.c_str(), row.medalAttach.c_str());
            }
        if (screenClass && state && std::string(state->getName()) == "Done" && now.state != was.state) {
            std::vector<std::string> items;
            for (const GameStatsScreenClass::Stat& row : screenClass->rows)
                items.push_back(row.layoutAttach);
            items.push_back(screenClass->scoreAttach);
            for (const std::string& item : items)
                if (const TextItem* text = screen->findTextItem(item, false))
                    engine_->debugPrint("E2E STATS %s %s: %s\n", name.c_str(), item.c_str(),
                                        text->getString().c_str());
        }
        return now;
    }

    // The thingies clicks took since the last frame, and where a click would
    // take a thingy into the pot now: the oldest thingy that changes on a
    // click into a catch, is not nasty, lies in the play area and has no
    // nasty thingy near enough to be hit by the same click.
    void logBonusRound(IGameLevel* level)
    {
        auto* round = level && level->asBonusLevel() ? dynamic_cast<BonusLevel*>(level) : nullptr;
        BonusLevelThingySequence* sequence = round ? round->getSequence() : nullptr;
        bonusPlaying_ = sequence && round->getCurrentState() == round->playingState.get();
        thingyAt_.reset();
        std::set<const BonusLevelThingy*> clicked;
        if (!sequence) {
            clickedThingies_.clear();
            return;
        }
        const std::vector<RefPtr<BonusLevelThingy>>& live = sequence->getLiveThingies();
        for (const RefPtr<BonusLevelThingy>& thingy : live) {
            const BonusLevelThingyClass* definition = thingy->getDefinition();
            if (!thingy->isClicked() || !definition || definition->changeToOnClick.empty())
                continue;
            clicked.insert(thingy.get());
            if (clickedThingies_.count(thingy.get()) == 0)
                engine_->debugPrint("E2E THINGY CLICKED %s\n", definition->name.c_str());
        }
        clickedThingies_ = std::move(clicked);
        if (!bonusPlaying_)
            return;
        for (const RefPtr<BonusLevelThingy>& thingy : live) {
            const BonusLevelThingyClass* definition = thingy->getDefinition();
            if (!definition || definition->nasty || definition->changeToOnClick.empty() || thingy->isClicked() ||
                thingy->isFinished() || thingy->getFlight())
                continue;
            const engine::Vector2<float> at = thingy->getSceneItem()->getWorldPosition();
            const ScreenPoint point{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
            const engine::Vector2<float> click(static_cast<float>(point.x), static_cast<float>(point.y));
            if (!round->isInPlayArea(click) || nastyNear(live, click))
                continue;
            thingyAt_ = point;
            return;
        }
    }

    // Whether a nasty thingy lies near enough to the point that a click there
    // could take it too (its click radius, or its picture's box, which the
    // clear distance is meant to cover).
    static bool nastyNear(const std::vector<RefPtr<BonusLevelThingy>>& live, const engine::Vector2<float>& point)
    {
        constexpr float kClearDistance = 96.0f;
        for (const RefPtr<BonusLevelThingy>& thingy : live) {
            const BonusLevelThingyClass* definition = thingy->getDefinition();
            if (!definition || !definition->nasty || thingy->getFlight())
                continue;
            const engine::Vector2<float> at = thingy->getSceneItem()->getWorldPosition();
            const float distance = std::hypot(at.x - point.x, at.y - point.y);
            if (distance <= std::max(kClearDistance, definition->clickRadius))
                return true;
        }
        return false;
    }

    void logFrenzyMeter(VornhelmGameMgr* manager)
    {
        auto* hud = dynamic_cast<VornhelmHUD*>(manager->hud.get());
        ClickFrenzyMeter* meter = hud ? hud->getClickFrenzyMeter() : nullptr;
        if (!meter)
            return;
        const ClickFrenzyMeter::ClickFrenzyMeterState* state = meter->getCurrentState();
        const std::string now =
            std::string(state ? state->name() : "None") + " " + std::to_string(meter->getFilledCount());
        if (now != meter_) {
            meter_ = now;
            engine_->debugPrint("E2E METER %s\n", now.c_str());
        }
        GenericScreen* screen = meter->getScreen();
        const TextItem* factor = screen ? screen->findTextItem("scoremult", false) : nullptr;
        const std::string text = factor ? factor->getString() : std::string();
        if (text != scoreMult_) {
            scoreMult_ = text;
            engine_->debugPrint("E2E SCOREMULT %s\n", text.c_str());
        }
    }

    void onSoundPlayed(const std::string& name) { engine_->debugPrint("E2E SOUND %s\n", name.c_str()); }

    void logRegionAtRest(VornhelmScene* scene)
    {
        if (!scene)
            return;
        const std::string& region = scene->getTargetRegion().empty() ? scene->getCurrentRegion()
                                                                       : scene->getTargetRegion();
        if (region.empty() || region == regionAtRest_ || scene->getRegionDistance(region) != 0.0f)
            return;
        regionAtRest_ = region;
        engine_->debugPrint("E2E REGION %s\n", region.c_str());
    }

    void logTopScreen(VornhelmApp* app, MenuStack* stack, const GenericScreen*& shown)
    {
        if (!stack)
            return;
        GenericScreen* top = nullptr;
        for (const MenuStack::ScreenList* list : {&stack->getUnderMenus(), &stack->getMenus(), &stack->getPopups()})
            if (!list->empty())
                top = list->back().get();
        // At rest: the top screen shown, and the title's (and with it the
        // loading screen's) fade over.
        const bool titleFading = app->getTitleScreen() && !app->getTitleScreen()->isIdle();
        // A book takes input once its rollers have opened.
        const auto* book = dynamic_cast<const VornhelmJournal*>(top);
        const bool bookRolling = book && !book->canScroll();
        if (top == shown || (top && (top->getState() != GenericScreen::STATE_SHOWN || titleFading || bookRolling)))
            return;
        shown = top;
        if (top) {
            engine_->debugPrint("E2E SHOWN %s\n", top->getName().c_str());
            logContents(top);
        }
    }

    void logContents(const engine::Container* container)
    {
        for (int i = 0; i < container->getChildCount(); ++i) {
            const engine::Component* child = container->getChild(i);
            if (!child)
                continue;
            if (const auto* text = dynamic_cast<const TextItem*>(child)) {
                if (!text->getName().empty())
                    engine_->debugPrint("E2E TEXT %s: %s\n", text->getName().c_str(), text->getString().c_str());
            } else if (const auto* box = dynamic_cast<const CheckBox*>(child)) {
                engine_->debugPrint("E2E CHECK %s: %d\n", box->getName().c_str(), box->isChecked() ? 1 : 0);
            } else if (const auto* group = dynamic_cast<const engine::Container*>(child)) {
                logContents(group);
            }
        }
    }

    void onDraw(engine::DrawContext* context)
    {
        files_.drawFrame(engine_, context, dynamic_cast<engine::Component*>(engine_->getRoot()));
    }

    engine::Engine* engine_;
    HoldFiles files_;
    bool drawing_ = false;
    // Not counted: only compared.
    const GenericScreen* skyShown_ = nullptr;
    const GenericScreen* landShown_ = nullptr;
    std::string regionAtRest_;
    std::string music_;
    std::string loadingJob_;
    int loadingBar_ = -2;
    int score_ = 0;
    int quiet_ = -1;
    int continues_ = -1;
    int endpoints_ = -1;
    std::string journalPage_;
    std::string journalButtons_;
    std::map<std::string, std::string> hudTexts_;
    int chest_ = -1;
    struct Quote {
        bool showing = false;
        std::string text;
        std::string event;  // the event whose quote it is, "" for a state's
    } quote_;
    // Not counted: only compared with the journal's pages.
    std::map<const GameStatsScreen*, StatsSeen> statsScreens_;
    // The states the statistics screens are in this frame.
    std::set<std::string> statsStates_;
    std::string mapState_;
    int timer_ = -1;
    std::string holdOn_;
    struct ScreenPoint {
        int x;
        int y;
    };
    // Whether a bonus round plays, where a click would take a thingy this
    // frame, and the clicked thingies seen last frame (only compared).
    bool bonusPlaying_ = false;
    std::optional<ScreenPoint> thingyAt_;
    std::set<const BonusLevelThingy*> clickedThingies_;
    std::string meter_;
    std::string scoreMult_;
    bool soundsHeard_ = false;
};

std::unique_ptr<HoldHarness>& harness()
{
    static std::unique_ptr<HoldHarness> instance;
    return instance;
}

} // namespace

engine::Application* createApplication()
{
    registerGameFactories();
    harness() = std::make_unique<HoldHarness>(engine::getEngine());
    return createVornhelmApp();
}
