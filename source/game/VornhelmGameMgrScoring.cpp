// The game manager's score, continues, named events, splats, multipliers,
// statistics, growing stars and acid.
#include "source/game/VornhelmGameMgr.h"

#include "engine/Engine.h"
#include "engine/StringUtil.h"
#include "resources/Splat.h"
#include "resources/SplatFactory.h"
#include "resources/ThemedImage.h"
#include "ui/TextItem.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/StarGrow.h"
#include "source/game/VornhelmScoringEvent.h"
#include "source/game/stats/GameStats.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr const char* kAcidSpitSound = "acidspit";

int64_t engineTicks()
{
    engine::Engine* engine = engine::getEngine();
    return engine ? engine->getTicks() : 0;
}

} // namespace

// Adds only positive points. The sum is taken in 64 bits and capped, so a score of INT_MAX - 5
// plus 10 becomes INT_MAX instead of wrapping negative. Only when the live schedule reports a
// threshold reached by the new score is one continue granted, itself capped, and shown on the HUD.
void VornhelmGameMgr::addScore(int points)
{
    if (points <= 0)
        return;
    progress.score = static_cast<int>(std::min<int64_t>(int64_t{progress.score} + points, INT_MAX));
    if (!continueSchedule.check(progress.score))
        return;
    if (progress.continues < INT_MAX)
        ++progress.continues;
    if (hud)
        hud->showContinues(progress.continues);
}

// Pays the manager that getVornhelmGameMgr returns at call time, not the one that spawned the
// splat; with none, the points are dropped.
void VornhelmGameMgr::addScoreCallback(int points)
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->addScore(points);
}

// Books points from a landed splat on top of the stored progress. It returns at once for
// non-positive points, after a checkpoint restore since the splat was spawned (the restore count
// differs), or when the progress has seen no write since then (the write count is unchanged).
void VornhelmGameMgr::bookLandedPoints(const PointsSetOff& setOff, int points)
{
    if (points <= 0 || setOff.checkpointRestores != checkpointRestores || setOff.recordWrites == progress.writes())
        return;
    // The continue these points reach from the stored score, as a resumed
    // game would pay it.
    const int stored = progress.storedScore();
    // A separate schedule started at the stored score leaves the live continueSchedule alone. For
    // example, thresholds {1000}, stored 950 and 100 points check 1050, so one continue is booked
    // with the points.
    ContinueSchedule schedule(dataClass ? dataClass->continuesAt : std::set<int>());
    schedule.init(stored);
    const bool reached = schedule.check(static_cast<int>(std::min<int64_t>(int64_t{stored} + points, INT_MAX)));
    progress.bookOnTop(points, reached ? 1 : 0);
    pointsBookedLate += points;
}

// With no data class the set is empty, so no continue can be reached.
void VornhelmGameMgr::initContinueThresholds(int score)
{
    continueSchedule = ContinueSchedule(dataClass ? dataClass->continuesAt : std::set<int>());
    continueSchedule.init(score);
}

// Fires each comma-separated name in order with the same position, points and text, and returns
// the last event that was made. Each name gets the full points, so "a,b" with 10 points may pay
// 20. The call count and engine ticks spent are added to fireEventsCalls and fireEventsTicks.
RefPtr<VornhelmScoringEvent> VornhelmGameMgr::fireEvents(const std::string& names,
                                                      const engine::Vector2<float>& position, int points,
                                                      const std::string& text)
{
    const int64_t started = engineTicks();
    RefPtr<VornhelmScoringEvent> last;
    if (names.find(',') == std::string::npos) {
        last = fireEvent(names, position, points, text);
    } else {
        std::vector<std::string> list;
        splitCommaList(names, list);
        for (const std::string& name : list)
            if (RefPtr<VornhelmScoringEvent> event = fireEvent(name, position, points, text))
                last = event;
    }
    ++fireEventsCalls;
    fireEventsTicks += engineTicks() - started;
    return last;
}

// Tries in turn: a scoring event class of that name, a splat, an effect or sound, and finally a
// direct payment. Only the first case returns an event.
RefPtr<VornhelmScoringEvent> VornhelmGameMgr::fireEvent(const std::string& name,
                                                     const engine::Vector2<float>& position, int points,
                                                     const std::string& text)
{
    RefPtr<VornhelmScoringEvent> event;
    {
        // The suppression lives only while instantiating, because a name that is no event class is
        // an ordinary case here.
        DataErrorSuppression quiet;
        event = instantiateClassAs<VornhelmScoringEvent>(name);
    }
    if (event) {
        // The event pays its points itself.
        event->trigger(position, points, text, multiplier);
        return event;
    }
    // The landing pays the points through addScoreCallback, so returning here keeps the addScore
    // below from paying them twice.
    if (points != 0) {
        // The points come with the splat's landing.
        if (spawnSplat(name, position, &VornhelmGameMgr::addScoreCallback, text, points))
            return nullptr;
    } else if (splats && splats->spawn(name, position.x, position.y)) {
        // Without points the splat shows its own text: there is nothing to
        // format it with.
        return nullptr;
    }
    // An empty name neither spawns an effect nor plays a sound, but its points are still paid.
    if (!name.empty() && !spawnEffectInLayer(name, nullptr, position))
        playSound(name);
    addScore(points);
    return nullptr;
}

// Returns null without a splat factory or when the spawn fails; no landing or text is set up then.
Splat* VornhelmGameMgr::spawnSplat(const std::string& name, const engine::Vector2<float>& position,
                                   PointsCallback landing, const std::string& format, int points)
{
    Splat* splat = splats ? splats->spawn(name, position.x, position.y) : nullptr;
    if (!splat)
        return nullptr;
    if (landing) {
        const VornhelmGameMgr* origin = this;  // compared, never followed
        // Taken at spawn so the landing can tell whether a restore or record write happened while
        // the splat flew.
        const PointsSetOff setOff = pointsSetOffNow();
        // The landing always pays through the given callback. The late booking happens only when
        // the running manager is the same object that spawned the splat.
        splat->landing = [landing, points, origin, setOff] {
            landing(points);
            VornhelmGameMgr* manager = getRunningGameMgr();
            if (manager && manager == origin)
                manager->bookLandedPoints(setOff, points);
        };
    }
    // A splat without a font shows no text.
    if (splat->getFont()) {
        // An empty format falls back to the splat's own textFormat; an empty message leaves the
        // splat without text.
        const std::string message = Splat::messageText(format.empty() ? splat->textFormat : format, points);
        if (!message.empty()) {
            splat->createText()->setString(message);
            splat->updateBounds();
        }
    }
    return splat;
}

// Keeps one factor per source, and a factor of 1 removes it. The product is over all sources, or 1
// while disabled: {"a": 2, "b": 1.5} gives 3, and setting "a" to 1 then gives 1.5.
void VornhelmGameMgr::setScoreMultiplier(float factor, const std::string& source, bool show)
{
    if (factor == 1.0f)
        multiplierSources.erase(source);
    else
        multiplierSources[source] = factor;
    float product = 1.0f;
    if (multipliersEnabled)
        for (const auto& entry : multiplierSources)
            product *= entry.second;
    multiplier = product;
    if (hud)
        hud->setScoreMultiplier(multiplier, show);
}

// The call with 1 and an empty source recomputes the product under the new flag; it also drops a
// source named by the empty string.
void VornhelmGameMgr::enableScoreMultipliers(bool enabled)
{
    multipliersEnabled = enabled;
    setScoreMultiplier(1.0f, std::string(), true);
}

// The same value goes to the chapter's statistics and to the manager's own, each only where
// present.
void VornhelmGameMgr::updateStat(const std::string& name, float value)
{
    if (chapter)
        if (GameStats* stats = chapter->getStats())
            stats->updateStat(name, value);
    if (gameStats)
        gameStats->updateStat(name, value);
}

void VornhelmGameMgr::updateStats(const std::vector<std::string>& names, float value)
{
    for (const std::string& name : names)
        updateStat(name, value);
}

// The sound and effect play even without a container; only the image and its grow need one.
void VornhelmGameMgr::startStarGrow(engine::Container* container, bool keep, float targetScale)
{
    if (!dataClass)
        return;
    playSoundWithParams(dataClass->growStarSound, 1.0f, 1.0f);
    spawnEffectAtComponent(container, dataClass->growStarFx);
    if (!container)
        return;
    RefPtr<ThemedImage> image = new ThemedImage(dataClass->growStarImg, ThemedImage::Pivot::Centred);
    image->setScale(StarGrow::kStartScale);
    container->addChild(image.get());
    starGrows.push_back(std::make_shared<StarGrow>(image.get(), keep, targetScale, dataClass->growStarSpeedMult));
}

// Released stars are stepped by zero seconds, so each one whose update now reports it finished
// leaves the list.
void VornhelmGameMgr::clearStarGrows()
{
    for (const std::shared_ptr<StarGrow>& star : starGrows)
        star->release();
    updateStarGrows(0.0f);
}

void VornhelmGameMgr::updateStarGrows(float seconds)
{
    // A star that reaches the meter may start another grow: step a copy.
    const std::list<std::shared_ptr<StarGrow>> stepping = starGrows;
    for (const std::shared_ptr<StarGrow>& star : stepping)
        if (star->update(seconds, hud.get()))
            starGrows.remove(star);
}

// The sound plays even when there is no HUD to throw the acid.
void VornhelmGameMgr::acidSpit(const std::string& flight, const engine::Vector2<float>& position)
{
    playSoundWithParams(kAcidSpitSound, 1.0f, 1.0f);
    if (hud)
        hud->throwAcid(flight, position);
}
