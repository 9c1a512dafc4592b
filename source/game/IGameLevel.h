// A running level, normal or bonus, as the chapter and the rest of the game
// reach it: frames and mouse input, the HUD, the board fade, its state
// queries, its results and the components that fade with the board. The
// other two level interfaces are reached through asNormalLevel and
// asBonusLevel (null for the other kind), never by a type cast.
#pragma once

#include "engine/Interface.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Component;
}
class GenericScreen;
class IBonusGameLevel;
class ILevelHost;
class INormalGameLevel;
class ISceneObject;
class IVornhelmHud;

class IGameLevel : public virtual engine::Interface {
public:
    // Emitted with the level and the new value whenever the board fade is set.
    sigslot::signal2<IGameLevel*, float> boardFadeChanged;

    virtual GenericScreen* getLevelScreen() = 0;
    virtual void update(float dt) = 0;
    virtual void onMouseDown(const engine::Vector2<int>& point, int button) = 0;
    virtual void onMouseMove(const engine::Vector2<int>& point) = 0;
    virtual void onMouseWheel(const engine::Vector2<int>& point, int delta) = 0;
    virtual void notifyState() = 0;
    virtual void attachHud(IVornhelmHud* hud) = 0;
    virtual void detachHud(IVornhelmHud* hud) = 0;
    virtual std::string getBuildingTierName() = 0;
    // 0..1; 0 while the level has no screen.
    virtual float getBoardFade() = 0;
    virtual void setBoardFadeTarget(float target) = 0;
    virtual void notifyGameState() = 0;
    virtual INormalGameLevel* asNormalLevel() = 0;
    virtual IBonusGameLevel* asBonusLevel() = 0;
    virtual ISceneObject* asSceneObject() = 0;
    virtual std::string getLevelText() = 0;
    virtual void startLevel(ILevelHost* host) = 0;
    virtual bool isFinished() = 0;
    virtual bool isPlayOver() = 0;
    virtual bool isNormalLevel() = 0;
    virtual bool isSucceeded() = 0;
    virtual std::string getPostLevelLayout() = 0;
    virtual std::string getExtraText() = 0;
    virtual std::string getExtraText2() = 0;
    virtual std::string getExtraText3() = 0;
    virtual bool countsCoins() = 0;
    virtual bool isTimed() = 0;
    // Reserved places; nothing in every level.
    virtual void reservedHook1() {}
    virtual void reservedHook2() {}
    virtual std::string getMidasIdleState() = 0;
    virtual void dropPendingMusic() = 0;
    virtual float getPlayTime() = 0;
    virtual bool isFadedIn() = 0;
    virtual bool isBoardQuiet() = 0;
    // While any object is registered busy the board is not quiet.
    virtual void setBusyObject(const void* object, bool busy) = 0;
    virtual bool allowsPause() = 0;
    virtual void selfDestruct() = 0;
    virtual std::string getStatsLine() = 0;
    virtual int64_t getStartTime() = 0;
    // Writes the tier name, the reached rank's name, its world-point entry
    // name and its world points.
    virtual void getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                                    int& worldPoints) = 0;
    virtual bool isPlaying() = 0;
    virtual void addFadedComponent(engine::Component* component) = 0;
    virtual void removeFadedComponent(engine::Component* component) = 0;
    virtual void getProhibitedTooltips(std::vector<std::string>& out) = 0;

protected:
    ~IGameLevel() = default;
};
