// A stand-in for the chapter-select world map, made through the map data
// class's slot (fillSlot; the last made is made()) and restored by the game
// mode as "global". Its shown keypoints start from the stored
// "showkeypoints" list and can be set; it records what it is asked (open,
// updates, chapters, the registry) and, on command, picks a chapter or
// closes without one; a close fades its opacity to 0 over fadeSeconds of
// updates. As the game manager's in-game map ("ingamemap") it acts at once:
// open shows it (its building is revealed when the shown signal asks) and
// closes it again.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/data/VornhelmMapClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/IVornhelmMap.h"
#include "tests/support/game/MadeBySlot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class StandInMap final : public engine::Object,
                         public VornhelmPersistedClassInstance<VornhelmMapClass>,
                         public IVornhelmMap,
                         public MadeBySlot<StandInMap, VornhelmMapClass> {
public:
    StandInMap(engine::PersistKey* key = nullptr, VornhelmMapClass* mapClass = nullptr)
        : VornhelmPersistedClassInstance<VornhelmMapClass>(key, mapClass)
    {
        if (key) {
            key->getStringVector("showkeypoints", shownKeypoints);
            const std::string name = key->getName();
            const std::string inGame = ":ingamemap";
            actsAtOnce = name.size() >= inGame.size() && name.compare(name.size() - inGame.size(), inGame.size(), inGame) == 0;
        }
    }
    ~StandInMap() override { forgetMade(this); }

    void open() override
    {
        ++opened;
        opacity = 1.0f;
        closing_ = false;
        if (actsAtOnce) {
            shown.emit();
            close();
        }
    }
    void update(float seconds) override
    {
        updated += seconds;
        if (closing_)
            opacity = std::max(0.0f, opacity - seconds / fadeSeconds);
    }
    void setCurrentChapter(const std::string& chapter) override
    {
        chaptersSet.push_back(chapter);
        current = chapter;
    }
    std::string currentChapter() override { return current; }
    void setTargetKeypoint(const std::string& keypoint) override { current = keypoint; }
    std::string keypointForChapter(const std::string& chapter) override { return chapter; }
    void markChapterShown(const std::string& chapter) override { shownKeypoints.push_back(chapter); }
    void markCurrentKeypointShown() override { shownKeypoints.push_back(current); }
    std::vector<std::string> getShownKeypoints() override { return shownKeypoints; }
    void revealBuilding() override
    {
        ++revealed;
        if (actsAtOnce)
            buildingRevealed.emit();
    }
    void setBuildingCompRegistry(IBuildingCompRegistry* given) override { registry = given; }
    void buildChapterWithRegistry(const std::string& chapter, IBuildingCompRegistry*) override
    {
        shownKeypoints.push_back(chapter);
    }
    void resetChapterKeypoint(const std::string&) override {}
    void addBonusLevel(const std::string& name) override { bonusLevels.push_back(name); }
    std::vector<std::string> getReachedBonusLevels() override { return bonusLevels; }
    engine::Component* getMapItem() override { return item.get(); }
    float getOpacity() override { return opacity; }

    // The player picks the chapter's keypoint and confirms: the map answers
    // the chapter and closes.
    void pick(const std::string& chapter)
    {
        current = chapter;
        chapterSelected.emit(chapter);
        close();
    }
    // The player goes back without a pick.
    void closeWithoutPick()
    {
        current.clear();
        chapterSelected.emit(std::string());
        close();
    }

    std::vector<std::string> shownKeypoints;
    std::vector<std::string> bonusLevels;
    std::vector<std::string> chaptersSet;
    std::string current;
    IBuildingCompRegistry* registry = nullptr;  // not counted
    RefPtr<engine::Container> item = new engine::Container;
    float opacity = 0.0f;
    float fadeSeconds = 1.0f;
    float updated = 0.0f;
    int opened = 0;
    int revealed = 0;
    // The in-game map: open shows, reveals on request and closes at once.
    bool actsAtOnce = false;

private:
    void close()
    {
        closing_ = true;
        closed.emit();
    }

    bool closing_ = false;
};

} // namespace testsupport
