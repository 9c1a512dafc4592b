// The loader of "board": "baseboard" and "offset", the named pools, the pot
// size, and the layout of span classes, span placements and single pots.
// A placement must say where it goes ("pos", two integers within the
// layout's extent), and a span pot's "repeat" must lie between 0 and the
// extent: a forgotten or wild value would make a huge grid.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/data/DataClassLoader.h"
#include "source/data/GameboardClass.h"
#include "source/data/VSpanClass.h"

#include <string>

class GameboardClassLoader : public DataClassLoader<GameboardClassLoader, GameboardClass> {
public:
    // The largest |column| and |row| of a placement, and the most pots one
    // "repeat" adds.
    static constexpr int kMaxLayoutExtent = 100;

    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    bool onCellSpawningPool(const engine::Params& attributes);
    bool onPathIdPool(const engine::Params& attributes);
    bool onPotProps(const engine::Params& attributes);
    bool onVSpanClass(const engine::Params& attributes);
    bool onVSpanClassEnd();
    bool onSpanPot(const engine::Params& attributes);
    bool onPlaceSpan(const engine::Params& attributes);
    bool onPlacePot(const engine::Params& attributes);

private:
    // "pos" of a placement, or the load stops.
    engine::Vector2<int> readPlacementPos(const engine::Params& attributes) const;

    // The "vspanclass" being read, with its name, its "getfromspawningpool"
    // flag and the pool its pots pass on.
    RefPtr<VSpanClass> pendingSpan;
    std::string spanName;
    bool spanGetsFromPool = false;
    std::string spanPoolName;
};
