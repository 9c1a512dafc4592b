/*
 * Fills a VornhelmMapClass from a "mapclass" element and its children. registerTagHandlers binds
 * the child tags to the member handlers. startItem copies a base class, then lays each attribute
 * over it with the current value as the fallback. Keypoints, hidden and shown components and
 * statue ranks come afterwards as child elements. A statue's ranks collect in statueAttaches
 * between onStatueOpen and onStatueClose, which turns that list into rank indices and sibling
 * sets.
 */
#include "source/data/VornhelmMapClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/MotionPathFile.h"

void VornhelmMapClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    using L = VornhelmMapClassLoader;
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "keypoint", &L::onKeypoint);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "hidecomponent", &L::onHideComponent);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "showcomponent", &L::onShowComponent);
    // Registered with no handler of its own; "statue" is registered only under it, and "rank" only
    // under "statue".
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "bonusstatuemap", nullptr);
    Dispatcher::addOpenTagHandler("bonusstatuemap", "statue", &L::onStatueOpen);
    Dispatcher::addCloseTagHandler("statue", &L::onStatueClose);
    Dispatcher::addOpenTagHandler("statue", "rank", &L::onStatueRank);
}

void VornhelmMapClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    VornhelmMapClass& c = *typedItem;
    // A new item holds the defaults; a base replaces them.
    inheritBaseClass(a, "MAP CLASS %s CANNOT FIND BASE CLASS %s");
    // Set after the base is copied, so the item keeps its own name rather than the base's.
    c.name = itemName;

    // Each fallback is the current value: the base's after inheritance, or the field initialiser
    // otherwise. For example, a base with moveSpeed 150 and no "movespeed" here leaves 150.
    c.layoutFile = a.getString("layoutfile", c.layoutFile);
    c.fadeTime = a.getFloat("fadetime", c.fadeTime);
    c.preMoveDelay = a.getFloat("premovedelay", c.preMoveDelay);
    c.postMoveDelay = a.getFloat("postmovedelay", c.postMoveDelay);
    c.preBuildDelay = a.getFloat("prebuilddelay", c.preBuildDelay);
    c.postBuildDelay = a.getFloat("postbuilddelay", c.postBuildDelay);
    c.revealFx = a.getString("revealfx", c.revealFx);
    c.revealTime = a.getFloat("revealtime", c.revealTime);
    c.moveSpeed = a.getFloat("movespeed", c.moveSpeed);
    c.midasBaseScale = a.getFloat("midasbasescale", c.midasBaseScale);
    c.music = a.getString("music", c.music);
    c.midasAnim = a.getString("midasanim", c.midasAnim);
    c.midasJumpAnim = a.getString("midasjumpanim", c.midasJumpAnim);
    c.midasDoubleJumpAnim = a.getString("midasdoublejumpanim", c.midasDoubleJumpAnim);
    c.buildingSound = a.getString("buildingsound", c.buildingSound);
    c.walkingSound = a.getString("walkingsound", c.walkingSound);
    c.buildingRevealedSound = a.getString("buildingrevealedsound", c.buildingRevealedSound);
    c.allowBuildingSelect = a.getBool("allowbuildingselect", c.allowBuildingSelect);
    // Drops the inherited component sets before this item's hidecomponent and showcomponent
    // children add to them; without it, an item's sets extend the base's.
    if (a.getBool("clearhideshow", false)) {
        c.hiddenComponents.clear();
        c.shownComponents.clear();
    }
    // Only a written "spline" replaces the path, so an item that leaves it out keeps the base's
    // path (or null).
    if (a.has("spline")) {
        // Written, it must name a path (an empty name names none).
        const std::string file = a.getString("spline", "");
        c.spline = readMotionPathFile(file, shortItemKey());
        if (!c.spline)
            engine::fatalErrorNoBox("CANNOT READ MOTION PATH \"%s\" FOR %s", file.c_str(), shortItemKey().c_str());
    }
}

bool VornhelmMapClassLoader::onKeypoint(const engine::Params& a)
{
    MapKeypointDesc k;
    // Names and attach lists are lowercased, but selectaction and selectbutton keep their case.
    k.postAttach = toLowerCopy(a.getString("postattach", ""));
    k.nearestPoint = toLowerCopy(a.getString("nearestpoint", ""));
    k.preComponentName = toLowerCopy(a.getString("precomponentname", ""));
    k.selectAction = a.getString("selectaction", "");
    k.selectButton = a.getString("selectbutton", "");
    splitCommaList(a.getString("confxattaches", ""), k.conFxAttaches, true);
    splitCommaList(a.getString("fadeinattaches", ""), k.fadeInAttaches, true);
    k.wreathAttachName = toLowerCopy(a.getString("wreathattachname", ""));
    k.untimedChapter = toLowerCopy(a.getString("untimedchapter", ""));
    k.timedChapter = toLowerCopy(a.getString("timedchapter", ""));
    const std::string name = toLowerCopy(a.getString("name", ""));
    // A nameless keypoint is read and then dropped without an error, and parsing continues.
    if (name.empty())
        return true;
    // The keypoint is filed under both its untimed (true) and timed (false) chapter. For example,
    // untimedchapter "ch1" with no timedchapter gives [true]["ch1"] and [false][""]. A later
    // keypoint with the same chapter replaces the entry.
    typedItem->chapterKeypoints[true][k.untimedChapter] = name;
    typedItem->chapterKeypoints[false][k.timedChapter] = name;
    // A repeated name replaces the earlier keypoint, while chapter entries already pointing at
    // that name stay.
    typedItem->keypoints[name] = k;
    return true;
}

bool VornhelmMapClassLoader::onHideComponent(const engine::Params& a)
{
    const std::string name = a.getString("name", "");
    // Unlike a nameless keypoint, a nameless component is fatal; repeated names collapse in the
    // set.
    if (name.empty())
        engine::fatalErrorNoBox("NAMELESS HIDECOMPONENT");
    typedItem->hiddenComponents.insert(name);
    return true;
}

bool VornhelmMapClassLoader::onShowComponent(const engine::Params& a)
{
    const std::string name = a.getString("name", "");
    if (name.empty())
        engine::fatalErrorNoBox("NAMELESS SHOWCOMPONENT");
    typedItem->shownComponents.insert(name);
    return true;
}

bool VornhelmMapClassLoader::onStatueOpen(const engine::Params&)
{
    // Each statue's ranks start again from index 0.
    statueAttaches.clear();
    return true;
}

bool VornhelmMapClassLoader::onStatueRank(const engine::Params& a)
{
    const std::string attach = a.getString("attach", "");
    std::set<std::string> levels;
    // Every listed level maps to this rank's attach; a level listed under two ranks ends with the
    // later one.
    splitCommaList(a.getString("bonuslevels", ""), levels, true);
    if (levels.empty())
        engine::fatalErrorNoBox("TRIGGER LEVEL EMPTY IN BONUS LEVEL STATUE!");
    for (const std::string& level : levels)
        typedItem->bonusLevelStatueAttach[level] = attach;
    // Its position in this list becomes its rank index when the statue closes.
    statueAttaches.push_back(attach);
    return true;
}

bool VornhelmMapClassLoader::onStatueClose()
{
    VornhelmMapClass& c = *typedItem;
    // For attaches [a, b, c] this gives ranks a=0, b=1, c=2 and siblings a={b,c}, b={a,c},
    // c={a,b}. An attach repeated in one statue gets its later index and is never its own sibling.
    for (std::size_t i = 0; i < statueAttaches.size(); ++i) {
        c.statueRankIndex[statueAttaches[i]] = static_cast<int>(i);
        for (const std::string& other : statueAttaches)
            if (other != statueAttaches[i])
                c.statueSiblings[statueAttaches[i]].insert(other);
    }
    statueAttaches.clear();
    return true;
}
