// What the creature kinds share: spawn sickness before their first move,
// the Control click that triggers them while debug actions are allowed, and
// which of them can be switched or given a new path.
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "source/game/cells/kinds/CMedusaCell.h"
#include "source/game/cells/kinds/CMinotaurCell.h"
#include "source/game/cells/kinds/CPandoraCell.h"
#include "source/tools/VornhelmDebugManager.h"
#include "tests/source/game/cells/kinds/CreatureFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Creatures : public CreatureFixture {
protected:
    // Tearing down the fixture calls releaseVornhelmDebugManager after every test, including the
    // control-click test, which builds a VornhelmDebugManager of its own.
    ~Creatures() override { releaseVornhelmDebugManager(); }

    // Whether the creature has armed its move.
    static bool armed(IGameCell* cell)
    {
        // A medusa counts as armed while its zap countdown runs above zero, and a minotaur while
        // its charge countdown is below kStopped. Any other kind is never armed.
        if (auto* medusa = dynamic_cast<CMedusaCell*>(cell))
            return medusa->getZapCountdown() > 0.0f;
        if (auto* minotaur = dynamic_cast<CMinotaurCell*>(cell))
            return minotaur->getChargeCountdown() < CMinotaurCell::kStopped;
        return false;
    }
    RefPtr<IGameCell> make(const std::string& type, const char* sickness)
    {
        // The class is named by type plus sickness, "medusa2" for example, so each row's sickness
        // setting goes on a class of its own.
        CellClass* cellClass = addCreature(type + sickness, type);
        cellClass->attributes.set("spawnsicknessturns", sickness);
        return level->spawnCell(type + sickness, "normal", "14");
    }
};

TEST_F(Creatures, ActFromTheTurnAfterTheirSpawnSickness)
{
    const struct {
        const char* type;
        const char* sickness;
        std::vector<bool> armed;  // after each of three turns
    } rows[] = {{"medusa", "0", {true, true, true}},
                {"medusa", "2", {false, false, true}},
                {"minotaur", "0", {true, true, true}},
                {"minotaur", "2", {false, false, true}}};
    for (const auto& row : rows) {
        RefPtr<IGameCell> creature = make(row.type, row.sickness);
        std::vector<bool> got;
        for (int turn = 0; turn < 3; ++turn) {
            creature->takeTurn();
            got.push_back(armed(creature.get()));
        }
        EXPECT_EQ(got, row.armed) << row.type << " " << row.sickness;
    }
}

TEST_F(Creatures, AControlClickTriggersTheMedusaAndTheMinotaurWhileDebugActionsAreAllowed)
{
    // The manager is built without an owner, and its ctrlDown and debugActionsAllowed fields are
    // set directly for each row.
    RefPtr<VornhelmDebugManager> debug = new VornhelmDebugManager(nullptr);
    const struct {
        bool control;
        bool allowed;
        bool right;
        bool armed;
    } rows[] = {{true, true, false, true}, {false, true, false, false}, {true, false, false, false},
                {true, true, true, false}};
    for (const char* type : {"medusa", "minotaur"}) {
        for (const auto& row : rows) {
            debug->ctrlDown = row.control;
            debug->debugActionsAllowed = row.allowed;
            RefPtr<IGameCell> creature = make(type, "0");
            // A fresh creature for each row ensures an earlier row's arming cannot carry into the
            // check.
            creature->asPotContents()->click(row.right);
            EXPECT_EQ(armed(creature.get()), row.armed) << type << row.control << row.allowed << row.right;
        }
    }
}

TEST_F(Creatures, OnlyTheMinotaurCanBeSwitchedOrGivenANewPath)
{
    findDataItemAs<CellClass>("normal")->cellSwitchAllowed = true;
    for (const char* type : {"kraken", "medusa", "minotaur", "pandora"}) {
        CellClass* cellClass = addCreature(type, type);
        // Every class allows switching and hosting paths, so any difference between the kinds
        // comes from the kind itself: only the minotaur offers a dynamic path host and can switch.
        cellClass->cellSwitchAllowed = true;
        cellClass->canHostPaths = true;
        RefPtr<IGameCell> creature = level->spawnCell(type, "normal", "14");
        ASSERT_NE(creature, nullptr) << type;
        const bool minotaur = std::string(type) == "minotaur";
        EXPECT_EQ(creature->asPathHost()->asDynamicPathHost() != nullptr, minotaur) << type;
        EXPECT_EQ(creature->canSwitch(), minotaur) << type;
    }
}

} // namespace
