// The fixture of the unlock processor and sparkle tests: cells on the
// board (each in a pot of its own) whose segments sit at given scene
// positions, with one sparkle layer each, an unlock processor class with one
// sparkle of fixed values (cells hand themselves back as soon as their
// reward is armed), and a journal of what the processor tells the
// cells ("entered a", "reached a", "exited a", "passed a", "pop a", ...).
#pragma once

#include "engine/RefPtr.h"
#include "source/data/CellClass.h"
#include "source/data/UnlockProcessorClass.h"
#include "source/game/board/UnlockProcessor.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/game/StandInGameMgr.h"
#include "tests/support/game/StandInHud.h"
#include "tests/support/game/StubCell.h"
#include "tests/support/game/StubPot.h"

#include <initializer_list>
#include <string>
#include <vector>

class UnlockTrack : public testsupport::HeadlessEngineTest, public sigslot::HasSlots {
protected:
    // A cell whose segment and sparkle layer sit at one scene position.
    class TrackCell : public testsupport::StubCell {
    public:
        TrackCell(CellClass* cellClass, const std::string& name, engine::Vector2<float> position,
                  std::vector<std::string>* journal);
        ~TrackCell() override;

        void onSparkleEntered(IUnlockProcessor* processor) override
        {
            rewardedBy = processor;
            record("entered");
        }
        void onSparkleCrossed(IUnlockProcessor*) override { record("reached"); }
        void onSparkleExited(IUnlockProcessor*) override { record("exited"); }
        void onSparklePassed(IUnlockProcessor*) override { record("passed"); }
        engine::Component* getSparkleImageLayer() override;
        bool advancesPathMeter() override { return advances; }
        void setRewardFinishDelay(float seconds) override { finishDelays.push_back(seconds); }
        // An armed reward is given at once and the cell handed back.
        void armRewardFinish() override;
        void popWithoutEffect() override;
        bool joinUnlockProcessor(IUnlockProcessor*) override { return joins; }
        bool isRewardSequenceDone() override { return rewardDone; }
        // Takes the cell off the board, as a pop in the middle of a run does.
        void leaveBoard();

        bool advances = true;
        bool joins = true;
        bool rewardDone = true;
        std::vector<float> finishDelays;
        int arms = 0;
        IUnlockProcessor* rewardedBy = nullptr;  // not counted

    private:
        class Place;
        void record(const std::string& notice);
        RefPtr<Place> place_;
        RefPtr<testsupport::StubPot> pot_;
        std::vector<std::string>* journal_;
    };

    UnlockTrack();
    ~UnlockTrack() override;

    // A cell of the fixture's class (or the one given) at the scene position;
    // cells are made in identity order.
    TrackCell* cell(const std::string& name, float x, float y = 0.0f, CellClass* ofClass = nullptr);
    // A cell class whose cells carry the path tags.
    CellClass* taggedClass(std::initializer_list<const char*> tags);
    // Cells named "a", "b", ... every spacing units along the x axis.
    std::vector<TrackCell*> line(int count, float spacing);
    static PathSegmentList path(std::initializer_list<TrackCell*> cells);
    static PathSegmentList path(const std::vector<TrackCell*>& cells);
    // A new processor of the class, its finished signal counted.
    UnlockProcessor* makeProcessor();
    // Hands the path over and runs the grace time out: the processor unlocks.
    void unlock(const PathSegmentList& path);
    // The journal entries that start with the word.
    std::vector<std::string> entries(const std::string& word) const;

    testsupport::StandInGameMgr manager;
    testsupport::StandInHud hud;
    RefPtr<CellClass> cellClass = new CellClass;
    RefPtr<UnlockProcessorClass> processorClass = new UnlockProcessorClass;
    RefPtr<UnlockProcessorClass::SparkleDesc> sparkle = new UnlockProcessorClass::SparkleDesc;
    RefPtr<UnlockProcessor> processor;
    std::vector<RefPtr<TrackCell>> cells;
    std::vector<RefPtr<CellClass>> classes;
    std::vector<std::string> journal;
    int finishes = 0;
    void onFinished() { ++finishes; }
};
