// The loader of "mapclass" elements: "baseclass" (every field of the base,
// which must exist), the timings, names and sounds with the current values
// as defaults, "clearhideshow", the marker's motion path ("spline": the
// base's unless written), then keypoints, hidden and shown components and
// the statues of bonus levels, each statue's ranks in order.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmMapClass.h"

#include <string>
#include <vector>

class VornhelmMapClassLoader : public DataClassLoader<VornhelmMapClassLoader, VornhelmMapClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onKeypoint(const engine::Params& attributes);
    bool onHideComponent(const engine::Params& attributes);
    bool onShowComponent(const engine::Params& attributes);
    bool onStatueOpen(const engine::Params& attributes);
    bool onStatueClose();
    bool onStatueRank(const engine::Params& attributes);

private:
    // The attach names of the statue being read, in order.
    std::vector<std::string> statueAttaches;
};
