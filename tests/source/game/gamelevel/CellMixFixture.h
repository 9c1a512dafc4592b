// A bare level whose cells of named classes are put on the board by hand,
// for the tests of the level's spawners and limiters: cell classes are added
// to the level's data by name, cells of them registered with the level, and
// the level's endpoint placement is replaced by a recorder that places a
// cell of the asked class (or, when told to refuse, none); its random pot
// pick can be given the pots to pick.
#pragma once

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "tests/source/game/gamelevel/BareLevelFixture.h"

#include <string>
#include <vector>

namespace gameleveltest {

class CellMixFixture;

class SpawnRecordingLevel : public GameLevel {
public:
    SpawnRecordingLevel(GameLevelClass* levelClass, CellMixFixture* fixture)
        : GameLevel(levelClass), fixture(fixture)
    {
    }
    // Noted as "<class> @ <tag>,<tag>"; a cell of the class is placed unless
    // refusing.
    IGameCell* spawnEndpointCell(const std::string& endpointClass, const std::vector<std::string>& spawnTags) override;
    // The random pick takes the pots of pickable, in order, when there are any.
    int pickRandomPots(int count, std::vector<IPot*>& out, PotPredicate predicate, void* argument) override
    {
        if (pickable.empty())
            return GameLevel::pickRandomPots(count, out, predicate, argument);
        int picked = 0;
        for (; picked < count && picked < static_cast<int>(pickable.size()); ++picked)
            out.push_back(pickable[static_cast<std::size_t>(picked)]);
        return picked;
    }

    CellMixFixture* fixture;
    std::vector<IPot*> pickable;
    std::vector<std::string> requests;
    bool refusing = false;
};

class CellMixFixture : public BareLevelFixture {
protected:
    // A cell class of that name in the level's data.
    CellClass* addClass(const std::string& name)
    {
        RefPtr<CellClass> cellClass = new CellClass;
        cellClass->name = name;
        set->addItem(dataItemKey<CellClass>(name), cellClass.get());
        return cellClass.get();
    }
    // A cell of the named class registered with the level.
    testsupport::StubCell* put(const std::string& className)
    {
        testsupport::StubCell::Kind kind;
        kind.name = className;
        RefPtr<testsupport::StubCell> cell =
            new testsupport::StubCell(findDataItemAs<CellClass>(className), kind);
        cell->journal = &journal;
        cells.push_back(cell);
        level->registerCell(cell.get());
        return cell.get();
    }
    void put(const std::string& className, int count)
    {
        for (int k = 0; k < count; ++k)
            put(className);
    }
    // A new level of levelClass (made after the classes its rules name).
    SpawnRecordingLevel* remake()
    {
        cells.clear();
        level = nullptr;
        recording = new SpawnRecordingLevel(levelClass.get(), this);
        level = recording;
        level->host = host.get();
        level->hud = hud.get();
        return recording;
    }
    int countOf(const std::string& className)
    {
        return level->countCellsOfClass(findDataItemAs<CellClass>(className));
    }

    SpawnRecordingLevel* recording = nullptr;

    friend class SpawnRecordingLevel;
};

inline IGameCell* SpawnRecordingLevel::spawnEndpointCell(const std::string& endpointClass,
                                                         const std::vector<std::string>& spawnTags)
{
    std::string note = endpointClass + " @ ";
    for (std::size_t k = 0; k < spawnTags.size(); ++k)
        note += (k > 0 ? "," : "") + spawnTags[k];
    requests.push_back(note);
    return refusing ? nullptr : fixture->put(endpointClass);
}

} // namespace gameleveltest
