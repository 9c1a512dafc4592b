// The data class of the statistics screen after a chapter (the
// "gamestatsscreen" element): its layout, where the score shows, the event
// of the final score, and its rows. Each row counts a value up, may award a
// medal and feeds the score; its values come from game statistics through
// small named formulas ("__display" is shown, "__score" scored).
#pragma once

#include "engine/Object.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/StatDisplayFormat.h"
#include "source/data/StatFormula.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Params;
}
class TextItem;

class GameStatsScreenClass : public engine::Object, public IBaseDataClass {
public:
    // The value of the game statistic of that name (the campaign's
    // statistics; a missing one is fatal there).
    using StatLookup = std::function<float(const std::string& name)>;

    // One row of the screen.
    class Stat {
    public:
        // The row keys, each with its fixed default.
        void readAttributes(const engine::Params& attributes);

        // A term's value: empty gives 0; text whose decimal value is not 0
        // gives that number; else the row's formula of that name; else the
        // statistic of that name through the lookup. A formula that reaches
        // itself is fatal: CIRCULAR REFERENCE IN STAT FORMULA "<name>".
        float evaluateTerm(const std::string& term, const StatLookup& stats) const;
        // The formula's operation on the values of its two terms.
        float evaluateFormula(const StatFormula& formula, const StatLookup& stats) const;
        // The name of a formula that reaches itself through its terms (the
        // first found, in name order), or "" when there is none.
        std::string findCircularFormula() const;

        // Writes the value into the text item: Percent "%d%%" of the value
        // rounded down, Time the value as seconds (minutes always shown),
        // Normal the value rounded down with digit grouping.
        static void showValue(TextItem* item, StatDisplayFormat format, float value);
        // The value rounded down, NaN as 0 and beyond the int range at its
        // limit.
        static int wholeValue(float value);

        StatDisplayFormat displayFormat = StatDisplayFormat::Normal;
        std::string layoutAttach;
        std::string medalAttach;
        std::string medalScoreEvent;
        std::string failScoreEvent;
        float medalImgDelay = 0.0f;
        std::string medalThreshold;  // a term
        float postCountDelay = 0.0f;
        float preCountDelay = 0.0f;
        float countSpeed = 1.0f;
        float countTime = 0.0f;
        float pointsPerScoreUnit = 0.0f;
        std::string tickSound;
        std::pair<float, float> soundPitchRange{1.0f, 1.0f};
        float soundTickTimer = 0.1f;
        std::map<std::string, StatFormula> formulas;

    private:
        float evaluateTerm(const std::string& term, const StatLookup& stats, std::set<std::string>& open) const;
        bool reachesOpenFormula(const std::string& term, std::set<std::string>& open, std::set<std::string>& done,
                                std::string& circular) const;
        // The formula a term names, or null (a non-zero number names none).
        const StatFormula* formulaOfTerm(const std::string& term) const;
    };

    GameStatsScreenClass() = default;
    ~GameStatsScreenClass() override = default;

    // The screen (count 0) bound to this class, from its factory slot; null
    // when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // "layout", "scoreattach", "finalscoreevent", default empty.
    void readAttributes(const engine::Params& attributes);
    // A "displaystat": appends a row.
    void parseDisplayStat(const engine::Params& attributes);
    // A formula of the last row: "number" reads its "name" (required:
    // "NAMELESS NUMBER!"); "score" and "display" pass "__score" and
    // "__display", whatever the element's "name" says.
    void parseFormula(const engine::Params& attributes, const std::string& fixedName = "");
    // A "displaystat" closes: a formula of the last row that reaches itself
    // stops the load: CIRCULAR REFERENCE IN STAT FORMULA "<name>".
    void checkLastRow() const;

    std::string layout;
    std::string scoreAttach;
    std::string finalScoreEvent;
    std::vector<Stat> rows;
};
