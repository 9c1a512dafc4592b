// One keypoint (building site) of the world map: its selection action and
// button, the chapters it stands for in timed and untimed games, its nearest
// point, the layout pieces and attach points of its building, its wreath and
// the attach points of its construction and fade-in effects.
#pragma once

#include <set>
#include <string>

struct MapKeypointDesc {
    std::string selectAction;
    std::string timedChapter;
    std::string untimedChapter;
    std::string selectButton;
    std::string nearestPoint;
    std::string preComponentName;
    std::string postAttach;
    std::string wreathAttachName;
    std::set<std::string> conFxAttaches;
    std::set<std::string> fadeInAttaches;
};
