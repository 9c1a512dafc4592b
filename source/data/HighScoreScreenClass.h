// The data class of a high-score table screen (the "highscorescreen"
// element): the table's settings (its layout, how many rows it keeps, the
// entries it starts with and the layout components it hides) read from the
// element. The screen's table is persisted, so createInstance hands the key
// on.
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"
#include "ui/ScoreTableSettings.h"

#include <string>

namespace engine {
class Params;
}

class HighScoreScreenClass : public engine::Object, public IBaseDataClass, public ScoreTableSettings {
public:
    HighScoreScreenClass() = default;
    ~HighScoreScreenClass() override = default;

    // The screen (count 0) bound to this class, keeping the key it was
    // given; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // "layout" (default empty) and "maxentries" (default 12).
    void readAttributes(const engine::Params& attributes);
    // An "entry": "name" (required: "NAMELESS ENTRY") and "score", which
    // defaults to a random multiple of 10 from 1000 to 20000.
    void parseHighScoreEntry(const engine::Params& attributes);
    // A "hidecomponent": "name" (required: "NAMELESS HIDECOMPONENT").
    void parseHideComponent(const engine::Params& attributes);

    // The score an entry without one gets: (rand() % 1901 + 100) x 10.
    static int randomDefaultScore();

    std::string name;  // the item's lower-cased name
};
