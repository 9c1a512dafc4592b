// One player's own data, kept in the player's store key (persist root 502)
// as the persisted object "data": the tooltips already shown, the tooltip
// switch, whether hero mode is open, the extra lifetime of bonus-level
// thingies, and the time and turns played. Every save seals the key.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/users/VornhelmUserDataFactory.h"

#include <set>
#include <string>

class VornhelmUserData : public engine::Object, public VornhelmPersistedClassInstance<VornhelmUserDataFactory> {
public:
    static constexpr int kPersistRoot = kPersistRootPlayer;
    static constexpr const char* kInstanceId = "data";

    VornhelmUserData(engine::PersistKey* key, VornhelmUserDataFactory* factory);
    ~VornhelmUserData() override;

    // The current player's data under root 502, made through the dataset's
    // "__default" factory when none is stored; null after a reported failure.
    static RefPtr<VornhelmUserData> restore();

    // Reads every value; a missing one gives its default.
    void load();
    // Writes every value and seals the key; false when there is no key or a
    // write failed (the remaining values are still written).
    bool save();

    // Tooltip keys are compared in lower case, as the stored set reads back.
    bool shouldShowTooltip(const std::string& key) const;
    void addSeenTooltip(const std::string& key);
    const std::set<std::string>& getSeenTooltips() const { return seenTooltips_; }
    // Empties the seen set and saves.
    bool clearSeenTooltips();

    bool getShowTooltips() const { return showTooltips_; }
    void setShowTooltips(bool on) { showTooltips_ = on; }
    bool isHeroModeUnlocked() const { return heroModeUnlocked_; }
    void setHeroModeUnlocked(bool on) { heroModeUnlocked_ = on; }
    float getBonusThingyLifetime() const { return bonusThingyLifetime_; }
    void setBonusThingyLifetime(float seconds) { bonusThingyLifetime_ = seconds; }
    // Seconds played, summed in double precision so that single frames
    // still count after days of play.
    double getUserTime() const { return userTime_; }
    void addUserTime(double seconds) { userTime_ += seconds; }
    int getUserTurns() const { return userTurns_; }
    void addUserTurn() { ++userTurns_; }

private:
    std::set<std::string> seenTooltips_;
    bool showTooltips_ = true;
    bool heroModeUnlocked_ = false;
    float bonusThingyLifetime_ = 0.0f;
    double userTime_ = 0.0;
    int userTurns_ = 0;
};
