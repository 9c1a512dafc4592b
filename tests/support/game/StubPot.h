// A pot for board tests that records what the board tells it: its grid
// position, its neighbour and host-pot links, its board, updates, refreshes,
// mouse and click calls and set-up. Its kind (host pot, side pot, blocker,
// spawn tags) is set when it is made; its initial contents come from a
// settable function. It has the five scene layers of a real pot.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/tools/LayeredSceneObjectMixin.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

class StubPot : public engine::Object,
                public IPot,
                public IHostPot,
                public ITooltipFocus,
                public LayeredSceneObjectMixin {
public:
    struct Kind {
        bool host = true;
        bool sidePot = false;
        bool blocker = false;
        std::vector<std::string> spawnTags{"__default"};
        std::string name;  // a label for test messages
    };

    explicit StubPot(Kind kind);
    StubPot() : StubPot(Kind()) {}
    ~StubPot() override;

    // --- IPot ----------------------------------------------------------------------
    void setNeighbour(const Direction& side, IPot* pot) override { neighbours[side.value] = pot; }
    void setNearestHostPot(const Direction& side, IPot* pot) override { hostPots[side.value] = pot; }
    void setNearestHostPotBeyond(const Direction& side, IPot* pot) override { hostPotsBeyond[side.value] = pot; }
    IPot* getNeighbour(const Direction& side) override { return linkAt(neighbours, side); }
    IPot* getNearestHostPot(const Direction& side) override { return linkAt(hostPots, side); }
    IPot* getNearestHostPotBeyond(const Direction& side) override { return linkAt(hostPotsBeyond, side); }
    IPotContents* getContents() override { return contents.get(); }
    void update(float seconds) override;
    void refreshContents() override { ++refreshes; }
    IHostPot* asHostPot() override { return kind.host ? this : nullptr; }
    ILayeredSceneObject* asLayeredSceneObject() override { return this; }
    void setBoardPosition(int c, int r) override;
    void getBoardPosition(int& c, int& r) override;
    bool isSidePot() override { return kind.sidePot; }
    bool isBlocker() override { return kind.blocker; }
    const std::vector<std::string>& getSpawnTags() override { return kind.spawnTags; }
    IPotContents* createInitialContents() override { return initialContents ? initialContents() : nullptr; }
    void click(bool rightButton) override { clicks.push_back(rightButton); }
    void mouseOver() override { note("over"); }
    void mouseOut() override { note("out"); }
    void mouseWheel(int notches) override { wheel += notches; }
    void popContents() override;
    bool isSearchable() override { return kind.host; }
    bool visit(PotFloodQuery&) override { return false; }
    INormalGameLevel* getLevel() override;
    void setBoard(Gameboard* b) override { board = b; ++setBoardCalls; }
    void finishSetup() override { ++finishSetups; }
    std::string getTooltipText() override { return {}; }
    ITooltipFocus* asTooltipFocus() override { return this; }
    void showPoolLabel(bool show) override { poolLabel = show; }
    void showTagsLabel(bool show) override { tagsLabel = show; }
    bool isSettled(int) override { return true; }

    // --- IHostPot --------------------------------------------------------------------
    bool switchContents(IPotContents* newContents, float) override;
    bool switchContentsNow(IPotContents* newContents) override;
    void setContents(IPotContents* newContents) override;
    void releaseContents() override;
    IPot* asPot() override { return this; }

    // --- ITooltipFocus -----------------------------------------------------------------
    void setTooltip(IVornhelmTooltip*) override {}
    void onTooltipShown(IVornhelmTooltip*) override {}
    void clearTooltip(IVornhelmTooltip*) override {}
    engine::Vector2<float>& getTooltipPosition(engine::Vector2<float>& out) override;
    bool acceptsTooltip(IVornhelmTooltip*) override { return true; }

    Kind kind;
    std::map<int, IPot*> neighbours;      // by side, not counted
    std::map<int, IPot*> hostPots;
    std::map<int, IPot*> hostPotsBeyond;
    int column = 0;
    int row = 0;
    bool positioned = false;
    Gameboard* board = nullptr;
    int setBoardCalls = 0;
    int updates = 0;
    float lastStep = 0.0f;
    int refreshes = 0;
    int finishSetups = 0;
    int wheel = 0;
    bool poolLabel = false;
    bool tagsLabel = false;
    std::vector<bool> clicks;
    std::vector<std::string> events;      // "over", "out"
    RefPtr<IPotContents> contents;
    std::function<IPotContents*()> initialContents;
    // What update and mouse calls are written to, in order, with the pot's
    // name: "update <name>", "over <name>", ... (null: nowhere).
    std::vector<std::string>* journal = nullptr;

private:
    static IPot* linkAt(const std::map<int, IPot*>& links, const Direction& side);
    void note(const std::string& event);
};

} // namespace testsupport
