/*
 * Reads a "hudclass" element's attributes into a VornhelmHUDClass. There are no child handlers and
 * no base-class inheritance.
 */
#include "source/data/VornhelmHUDClassLoader.h"

#include "engine/FatalError.h"

void VornhelmHUDClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    VornhelmHUDClass& h = *typedItem;
    // Every field takes a fixed default rather than a current value, so nothing carries over
    // between items.
    h.pointCountSpeed = a.getFloat("pointcountspeed", 100.0f);
    h.layoutFile = a.getString("layoutfile", "");
    h.coinScaleClass = a.getString("coinscaleclass", "std");
    h.gameTimerClass = a.getString("gametimerclass", "std");
    h.continueSplat = a.getString("continuesplat", "");
    h.jackpotSplat = a.getString("jackpotsplat", "");
    // A HUD without a layout file is a fatal error. The check runs after the first reads, so those
    // fields are already set by then.
    if (h.layoutFile.empty())
        engine::fatalErrorNoBox("HUDs need a \"layoutfile\"!!");
    h.scoreEventsOnScoreMult = a.getString("scoreeventsonscoremult", "");
    h.scoreEventsOnScoreNormal = a.getString("scoreeventsonscorenormal", "");
    h.scoreEventsOnScoreMultReenable = a.getString("scoreeventsonscoremultreenable", "");
    h.scoreEventsOnScoreNormalUnenable = a.getString("scoreeventsonscorenormalunenable", "");
    h.scoreMultCrownAttach = a.getString("scoremultcrownattach", "");
    h.scoreMultScoreboardGrillAttach = a.getString("scoremultscoreboardgrillattach", "");
    h.scoreMultScoreEventAttach = a.getString("scoremultscoreeventattach", "");
}
