// The level's money count state.
#include "source/game/gamelevel/LevelCountMoneyState.h"

#include "engine/Component.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Surface.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/RequiredLayoutItems.h"
#include "source/game/gamelevel/LevelStateSupport.h"
#include "ui/RectangleItem.h"

#include <algorithm>

float GameLevel::LevelCountMoneyState::barTargetFor(float count, float a, float xa, float b, float xb)
{
    // Two ranks of the same cost leave no span to share out.
    if (b <= a)
        return xa;
    // Example: count 50 on a span from a 20 (xa 100) to b 80 (xb 250) gives t 0.5, so the bar
    // stops at 175. A count of 90 gives t >= 1 and pins the stop to 250. A count below a gives a
    // negative t and a stop left of xa.
    const float t = (count - a) / (b - a);
    return t >= 1.0f ? xb : xa + t * (xb - xa);
}

void GameLevel::LevelCountMoneyState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    coinRemainder = 0.0f;
    speed = 1.0f;
    barMoving = false;
    started = false;
    barValue = 0.0f;
    coinFlights.clear();
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    // The debug text is optional; when present, it starts empty and fully visible.
    debugText = screen ? screen->findTextItem("countupdebugtext", false) : nullptr;
    if (debugText) {
        debugText->setAlpha(1.0f);
        debugText->setString("");
    }
    setUpBar();
    // Each coin that popCoins takes adds one to coinCounts under its value, so the counts start
    // from zero here.
    level->coinCounts.clear();
    hurried = false;
    starGrown = false;
    level->musicName = levelClass->buildingMusic;
    level->musicDelay = kBarMusicDelay;
    // currentRank walks the ranks that setUpBar sorts; update advances it as the bar passes each
    // rank's zoneX.
    currentRank = 0;
}

void GameLevel::LevelCountMoneyState::setUpBar()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    // base is the level's coin goal. All bar values count coins above it.
    const float base = static_cast<float>(levelClass->coinsToComplete);
    countBar = screen ? screen->findComponent(RequiredLayoutItems::kCountUpBar, false) : nullptr;
    if (!countBar)
        engine::fatalError("POSTLEVEL LAYOUT NEEDS \"countupbar\"!");
    // The bar starts at a near-zero width instead of zero.
    countBar->setScale(0.000001f, countBar->getScale().y);
    countBar->setBlendMode(1);
    engine::Component* barStart = screen->findComponent(RequiredLayoutItems::kBarStart, false);
    engine::Component* barEnd = screen->findComponent(RequiredLayoutItems::kBarEnd, false);
    if (!barStart || !barEnd)
        engine::fatalError("POSTLEVEL LAYOUT NEEDS BARSTART AND BAREND!");
    // barLength, the distance between the two markers, is the pixel span that every zoneX and
    // barValue lies on.
    barLength = barEnd->getPosition().x - barStart->getPosition().x;

    // The tier's ranks at this level's costs, cheapest first.
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // Both buildingCosts and meterZones are keyed by this flag, so timed and untimed games use
    // different tables.
    const bool untimed = !(manager && manager->isTimedGame());
    ranks.clear();
    if (ILevelHost* host = level->getHost()) {
        host->setBuildingTier(levelClass->buildingTierName);
        host->getTierRanks(ranks);
    }
    const auto costs = levelClass->buildingCosts.find(untimed);
    for (ILevelHost::RankRecord& record : ranks) {
        // A rank missing from the cost table costs 0, so it sorts among the cheapest.
        record.cost = 0;
        if (costs != levelClass->buildingCosts.end()) {
            const auto cost = costs->second.find(record.rankName);
            if (cost != costs->second.end())
                record.cost = cost->second;
        }
    }
    // Ties in cost are ordered by rank name; the stable sort keeps the host's order only for fully
    // equal records.
    std::stable_sort(ranks.begin(), ranks.end(), [](const ILevelHost::RankRecord& l, const ILevelHost::RankRecord& r) {
        return l.cost != r.cost ? l.cost < r.cost : l.rankName < r.rankName;
    });

    // The markers along the bar.
    const auto zones = levelClass->meterZones.find(untimed);
    float start = 0.0f;
    RectangleItem* previous = nullptr;
    float previousX = 0.0f;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        ILevelHost::RankRecord& record = ranks[i];
        // Unplaced zones step 0.33 past the previous one: three unplaced ranks sit at 0, 0.33 and
        // 0.66 of barLength.
        float zoneStart = i == 0 ? 0.0f : start + kDefaultZoneStep;
        if (zones != levelClass->meterZones.end()) {
            const auto zone = zones->second.find(record.zoneName);
            if (zone != zones->second.end())
                zoneStart = zone->second;
        }
        start = zoneStart;
        const float x = start * barLength;
        engine::Component* marker = screen->findComponent(record.zoneName, false);
        if (marker)
            marker->setPosition(x, marker->getPosition().y);
        // Each marker that is a RectangleItem is stretched to reach the next marker, and the last
        // one to the bar's end. A marker of another type breaks the chain, so the marker before it
        // is not stretched.
        if (previous) {
            const engine::Rect<float>& box = previous->getRect();
            previous->setRect(0.0f, 0.0f, x - previousX, engine::rectHeight(box));
        }
        previous = dynamic_cast<RectangleItem*>(marker);
        previousX = x;
        // zoneX is truncated to whole pixels and is what update compares with barValue.
        record.zoneX = static_cast<int>(x);
    }
    if (previous) {
        const engine::Rect<float>& box = previous->getRect();
        previous->setRect(0.0f, 0.0f, barLength - previousX, engine::rectHeight(box));
    }

    const float lastCost = ranks.empty() ? base : static_cast<float>(ranks.back().cost);
    // Example: goal 100, dearest rank 300 and bonus 50 give barMaximum 250.
    barMaximum = lastCost + levelClass->bonusStarExtraValue - base;
    IVornhelmHud* hud = level->getHud();
    const float onScale = hud ? hud->getCoinValueOnScale() : 0.0f;
    // Coins above the goal, capped and truncated: a scale worth 180.7 against the goal 100 gives
    // 80.
    const float count = std::trunc(std::min(barMaximum, onScale - base));

    // The rank the coins above the goal reach, and the bar's stop on its span.
    std::size_t reached = 0;
    // reached ends as the dearest rank the count covers. If none is covered, it stays 0, so the
    // cheapest rank is still the one funded.
    for (std::size_t i = 0; i < ranks.size(); ++i)
        if (static_cast<float>(ranks[i].cost) - base <= count)
            reached = i;
    if (ranks.empty()) {
        level->buildingFunding = ILevelHost::RankRecord();
        // With no ranks, funding is reset and the bar maps 0..barMaximum over its whole length.
        barTarget = barTargetFor(count, 0.0f, 0.0f, barMaximum, barLength);
    } else {
        const ILevelHost::RankRecord& record = ranks[reached];
        if (ILevelHost* host = level->getHost())
            host->fundBuildingTier(record.rankName);
        level->buildingFunding = record;
        const bool last = reached + 1 == ranks.size();
        const float a = static_cast<float>(record.cost) - base;
        // Example: goal 100, ranks costing 150 (zoneX 0) and 200 (zoneX 120), bonus 50, so
        // barMaximum is 150. A count of 80 reaches rank 0 (50 <= 80). As the last rank is not
        // reached, the span runs from 50 at x 0 to 100 at x 120, and the stop is 72.
        const float b = last ? barMaximum : static_cast<float>(ranks[reached + 1].cost) - base;
        const float xb = last ? barLength : static_cast<float>(ranks[reached + 1].zoneX);
        barTarget = barTargetFor(count, a, static_cast<float>(record.zoneX), b, xb);
    }
    // Fewer coins than the goal leave the bar where it starts.
    barTarget = std::max(0.0f, barTarget);

    // The scale empties and the bar reaches its stop in "coinmetercounttime".
    const float countTime = std::max(levelClass->coinMeterCountTime, 0.001f);
    // Example: 30 lying coins over a count time of 2 s give 15 coins/s. barSpeed is chosen so the
    // bar reaches its stop in the same 2 s at normal speed. The 0.001 floor keeps a zero time from
    // dividing by zero.
    coinRate = static_cast<float>(hud ? hud->getLyingCoins() : 0) / countTime;
    barSpeed = barTarget / countTime;
    coinLand = screen->findComponent("coinland", false);
}

void GameLevel::LevelCountMoneyState::onFadedIn()
{
    // Coins begin leaving the scale only once the layout has faded in.
    started = true;
    playSounds(getOwner()->getDataClass()->onScaleThrowSounds);
}

void GameLevel::LevelCountMoneyState::onAction(const std::string& /*action*/)
{
    // Only the first action hurries. The raised speed scales all of update, including the
    // LayoutState time passed on at the end.
    if (hurried)
        return;
    hurried = true;
    speed *= kHurry;
}

void GameLevel::LevelCountMoneyState::showBar()
{
    if (!countBar)
        return;
    // An image uses its surface width, anything else its bounds. Example: a 200-wide image,
    // barLength 400 and barValue 100 give fill 0.25 and scale 0.5.
    float width = engine::rectWidth(countBar->getBounds());
    if (auto* image = dynamic_cast<engine::Image*>(countBar.get()))
        if (engine::Surface* surface = image->getSurface())
            width = static_cast<float>(surface->getWidth());
    const float fill = barLength > 0.0f ? std::min(1.0f, barValue / barLength) : 1.0f;
    const float scale = width > 0.0f ? barLength / width * fill : 0.0f;
    countBar->setScale(std::max(scale, 0.000001f), countBar->getScale().y);
}

void GameLevel::LevelCountMoneyState::update(float dt)
{
    GameLevel* level = getOwner();
    const float s = speed * dt;
    if (started) {
        // The fraction carries over between frames: at 15 coins/s and dt 1/60, each frame adds
        // 0.25, so a coin pops every fourth frame.
        const float c = s * coinRate + coinRemainder;
        const float n = std::trunc(c);
        coinRemainder = c - n;
        popCoins(static_cast<int>(n));
        for (auto it = coinFlights.begin(); it != coinFlights.end();) {
            // A landing may run the bar's steps; hold the flight meanwhile.
            RefPtr<CoinFlip> flight = *it;
            if (flight->update(s))
                it = coinFlights.erase(it);
            else
                ++it;
        }
    }
    if (barMoving) {
        float step = barSpeed * s;
        // The step is clipped so the bar lands exactly on barTarget, which makes the equality test
        // below reliable.
        if (barValue + step > barTarget)
            step = barTarget - barValue;
        barValue += step;
        showBar();
        // A single frame may pass several ranks; each is reached in cost order.
        while (currentRank < ranks.size() && static_cast<float>(ranks[currentRank].zoneX) <= barValue) {
            reachRank(ranks[currentRank]);
            ++currentRank;
        }
        // The star needs every rank passed and the bar at full length. That only happens when the
        // target is barLength, i.e. the count reaches the last span's end.
        if (currentRank >= ranks.size() && barValue >= barLength && !starGrown) {
            starGrown = true;
            if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
                manager->startStarGrow(screen ? screen->findGroup("stargrow", false) : nullptr, true, 1.0f);
        }
    }
    IVornhelmHud* hud = level->getHud();
    // Closing needs no flights in the air, an empty scale, the bar at its stop, no star grows, a
    // player click (hurried) and the layout's time-out passed.
    if (coinFlights.empty() && !(hud && hud->getLyingCoins() > 0) && barValue == barTarget) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (manager)
            manager->clearStarGrows();
        if (!(manager && manager->hasStarGrows()) && hurried && timeOut < 0.0f)
            close();
    }
    LayoutState<GameLevel::LevelState>::update(s);
}

void GameLevel::LevelCountMoneyState::popCoins(int count)
{
    if (count <= 0)
        return;
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    if (!hud)
        return;
    bool any = false;
    std::string keptType;
    engine::Vector2<float> keptAt;
    int keptValue = 0;
    for (int i = 0; i < count; ++i) {
        std::string type;
        engine::Vector2<float> at;
        int value = 0;
        // Fewer coins may be taken than asked once the scale runs out.
        if (!hud->takeScaleCoin(type, at, value))
            break;
        ++level->coinCounts[value];
        // All taken coins are counted, but only one flies: the first coin, replaced only by a
        // strictly higher value.
        if (!any || value > keptValue) {
            keptType = type;
            keptAt = at;
            keptValue = value;
        }
        any = true;
    }
    if (!any)
        return;
    // When hurried, nothing flies; the bar starts moving at once.
    if (hurried) {
        landCoin();
        return;
    }
    // After the star grows, coins are still counted but no longer fly or sound.
    if (starGrown)
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents("popacoin", keptAt, 0, "");
    playSounds(level->getDataClass()->soundsOnCoinThrow);
    const float flightSpeed = 400.0f - 125.0f * static_cast<float>(engine::rand()) / 32767.0f;
    // The target is coinland's offset from the coins layer, so the flight runs in that layer's
    // coordinates.
    const engine::Vector2<float> target = worldOffsetOf(coinLand.get()) - worldOffsetOf(levelstates::coinsLayer());
    RefPtr<CoinFlip> flight = new CoinFlip(keptType, "", keptValue, nullptr, flightSpeed, keptAt, target, 1.0f);
    // A landing calls landCoin through onCoinLanded, which sets the bar moving.
    flight->landed.connect(this, &LevelCountMoneyState::onCoinLanded);
    coinFlights.push_back(flight);
}

void GameLevel::LevelCountMoneyState::onCoinLanded(int /*value*/)
{
    landCoin();
}

void GameLevel::LevelCountMoneyState::landCoin()
{
    // Once set, barMoving stays true until the next enter, so the bar keeps closing on its stop.
    barMoving = true;
    if (hurried)
        return;
    GameLevelClass* levelClass = getOwner()->getDataClass();
    spawnEffectAtComponent(coinLand.get(), levelClass->fxOnCoinLand);
    playSounds(levelClass->soundsOnCoinLand);
}

void GameLevel::LevelCountMoneyState::reachRank(const ILevelHost::RankRecord& record)
{
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The chapter keeps the rank's world points whether or not the screen
    // marks the rank.
    if (manager && !record.worldPointName.empty() && record.worldPoints > 0)
        if (IVornhelmChapter* chapter = manager->getCurrentChapter())
            chapter->setBufferedWorldPoints(record.worldPointName, record.worldPoints);
    engine::Component* active = screen ? screen->findComponent("active" + record.rankName, false) : nullptr;
    // A rank with no "active<rankName>" component fires no events and lights nothing.
    if (!active)
        return;
    if (manager)
        manager->fireEvents(record.eventList, worldOffsetOf(active), 0, "");
    active->setAlpha(1.0f);
}

void GameLevel::LevelCountMoneyState::exit()
{
    // Flights and components are released before the base class's exit.
    coinFlights.clear();
    countBar = nullptr;
    coinLand = nullptr;
    debugText = nullptr;
    LayoutState<GameLevel::LevelState>::exit();
}

void GameLevel::LevelCountMoneyState::onDone()
{
    // The level's chooser picks the state after the count.
    getOwner()->choosePostLevelState(this);
}
