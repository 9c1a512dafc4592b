/*
 * Reads the children of a bonus level sequence. Each thingydef becomes a thingy kind stored by
 * name. Each thingyevent becomes one event object, filed under every distinct finite time it
 * lists. Both handlers write straight into typedItem, so they depend on startItem having created
 * it.
 */
#include "source/data/BonusLevelThingySequenceClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/MotionPathFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

void BonusLevelThingySequenceClassLoader::registerTagHandlers()
{
    // Keeps the base grammar's handlers and adds the two child elements under the root.
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "thingydef", &BonusLevelThingySequenceClassLoader::onThingyDef);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "thingyevent",
                                  &BonusLevelThingySequenceClassLoader::onThingyEvent);
}

bool BonusLevelThingySequenceClassLoader::onThingyDef(const engine::Params& a)
{
    RefPtr<BonusLevelThingyClass> t = new BonusLevelThingyClass;
    t->name = a.getString("name", "");
    t->img = a.getString("img", "");
    t->animation = a.getString("animation", "");
    splitCommaList(a.getString("underfx", ""), t->underFx, true);
    splitCommaList(a.getString("overfx", ""), t->overFx, true);
    t->sound = a.getString("sound", "");
    t->lifetime = a.getFloat("lifetime", 10.0f);
    // Only a written 0 reaches this replacement, since an absent key gives 10.
    if (t->lifetime == 0.0f)
        t->lifetime = 10000.0f;
    t->rotSpeed = a.getRange("rotspeed", t->rotSpeed);
    t->changeToOnClick = a.getString("changetoonclick", "");
    t->startOffsX = a.getRange("startoffsx", t->startOffsX);
    t->startOffsY = a.getRange("startoffsy", t->startOffsY);
    t->parabolic = a.getBool("parabolic", false);
    t->flipVelocityMult = a.getRange("flipvelocitymult", t->flipVelocityMult);
    t->scaleRange = a.getRange("scalerange", t->scaleRange);
    t->clickRadius = a.getFloat("clickradius", 0.0f);
    // Written in degrees and stored in radians: 90 becomes about 1.5708.
    t->rotDegrees = a.getFloat("rotdegrees", 0.0f) * static_cast<float>(M_PI / 180.0);
    t->scale = a.getFloat("scale", 1.0f);
    t->scaleX = a.getFloat("scaleX", 1.0f);
    t->scaleY = a.getFloat("scaleY", 1.0f);
    t->tooltipDelay = a.getFloat("tooltipdelay", 0.75f);
    t->tooltip = a.getString("tooltip", "");
    t->nasty = a.getBool("nasty", false);
    t->makeStarInstantly = a.getBool("makestarinstantly", false);
    t->clickBounds = a.getRect("clickbounds", t->clickBounds);
    t->incItemCount = a.getBool("incitemcount", true);
    t->scoreEvents = a.getString("scoreevents", "");
    // A nameless kind is dropped, and a later kind with the same name replaces the earlier one.
    if (!t->name.empty())
        typedItem->thingyDefs[t->name] = t;
    return true;
}

bool BonusLevelThingySequenceClassLoader::onThingyEvent(const engine::Params& a)
{
    std::vector<float> times;
    parseFloatList(times, a.getString("times", ""));
    // A time that is no number would never come due and never let the
    // timetable end ("nan" does not even sort): refused here.
    for (float time : times)
        if (!std::isfinite(time))
            engine::fatalErrorNoBox(
                "BONUS LEVEL SEQUENCE %s: THINGY EVENT \"times\" \"%s\" HOLDS A TIME THAT IS NOT A FINITE NUMBER",
                itemName.c_str(), a.getString("times", "").c_str());
    // "2" and "2.0" are one time: the event is due there once.
    std::sort(times.begin(), times.end());
    // Example: times "3,1,3" sort to 1,3,3 and leave 1,3, so the event is due once at each.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // A single event object is shared by every time at which it is due.
    RefPtr<BonusLevelThingyEvent> event = new BonusLevelThingyEvent;
    event->thingy = a.getString("thingy", "");
    event->startAttach = a.getString("startattach", "");
    event->path = readMotionPathFile(a.getString("spline", ""), shortItemKey());
    for (float time : times) {
        typedItem->events[time].push_back(event);
        // times mirrors the keys of events, giving the due times in ascending order.
        typedItem->times.insert(time);
    }
    return true;
}
