// The application's service interface: every part of the game reaches the
// current theme, the game scene, the menu stacks, effects, sounds and the
// frame-rate throttle through it. getVornhelmApp() gives the one application's
// interface, or null before the application exists. Effects and the scene
// reach the same services through IEffectHost, the menu stacks the scene
// through IMenuSceneHost: registering the application registers both.
#pragma once

#include "engine/Vector2.h"
#include "resources/IEffectHost.h"
#include "source/data/MessageMap.h"
#include "ui/IMenuScene.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
}
namespace simplesound {
class SoundHandle;
}
class GenericScreen;
class MouseCursorMgr;
class IScenePositioned;
class ParticleSystem;
class Theme;
class VornhelmScene;
class VornhelmUserData;

class IVornhelmApp : public IEffectHost, public IMenuSceneHost {
public:
    // The game scene (null before the application's init).
    virtual VornhelmScene* getScene() = 0;
    // The scene's layer of that name, through getScene().
    engine::Container* getSceneLayer(const std::string& name) override;
    // The scene, through getScene().
    IMenuScene* getMenuScene() override;
    virtual const std::string& getCompanyName() = 0;
    virtual const std::string& getProductName() = 0;
    // Pushes a screen on the sky or land menu stack; false when refused.
    virtual bool pushScreen(GenericScreen* screen, bool sky, bool popup, bool newInputLayer) = 0;
    // The screen leaves its menu stack at the next update.
    virtual void requestPopScreen(GenericScreen* screen) = 0;
    // The screen leaves whichever menu stack holds it at once (a pop asked
    // for earlier is forgotten); false when no stack held it.
    virtual bool popScreenNow(GenericScreen* screen) = 0;
    // The game's one map of named messages.
    virtual MessageMap& getMessageMap() = 0;
    // The one cursor manager; null without one.
    virtual MouseCursorMgr* getMouseCursorMgr() = 0;
    // The current player's data; null while no player is current. (The
    // application answers it for its options screen too.)
    virtual VornhelmUserData* getUserData() = 0;
    // The theme of the application's own dataset "__custom", which holds the
    // pictures made in play (the building pictures); null without one.
    virtual Theme* getCustomTheme() = 0;

    // --- what a running game asks of the application ---
    // A game's score waiting for the high-score table.
    struct PendingHighScore {
        std::string userName;
        int score = 0;
        bool untimed = false;
    };
    // The music stack: a piece over the current one, back to the one below,
    // and a stop of the playing piece (false without a music player).
    virtual void pushMusic(const std::string& name) = 0;
    virtual void popMusic() = 0;
    virtual bool stopMusic() = 0;
    // The game's version line ("Game Version: ...").
    virtual std::string formatVersionText() const { return {}; }
    // Whether a score would enter the untimed table, and an entry in the
    // untimed or timed table.
    virtual bool isHighScore(int score) = 0;
    virtual void addHighScore(const std::string& userName, int score, bool untimed) = 0;
    virtual void setPendingHighScore(const PendingHighScore& pending) = 0;
    virtual PendingHighScore getPendingHighScore() { return {}; }
    // Whether the screen is on one of the menu stacks (the in-game menu).
    virtual bool isInMenuStacks(GenericScreen* screen) const = 0;
    // --- what a running level asks of the application ---
    // The playing music becomes the named piece.
    virtual void setMusic(const std::string& name) = 0;
    // Forgets every pop requested so far, so that none of them takes effect.
    virtual void clearPendingPops() = 0;
    // The player's option to show the level timer's seconds as text.
    virtual bool isTimerTextOn() const = 0;

protected:
    ~IVornhelmApp() = default;
};

// The application's interface, or null before the application exists.
IVornhelmApp* getVornhelmApp();
// The application registers itself when it is made and removes itself (null)
// when it goes; tests install stand-ins the same way. It becomes the effect
// host and the menu-scene host as well.
void setVornhelmApp(IVornhelmApp* app);
// The application's scene, theme and message map, or null while there is no
// application.
VornhelmScene* gameScene();
Theme* appTheme();
MessageMap* appMessageMap();

// Effect conveniences over the application's interface; each does nothing
// (null) while there is no application.
//
// spawnEffectAt at the component's position summed up to, not including, the
// first ancestor flagged as coordinate root (the game scene's camera), that is
// in the coordinates of the scene's layers; (0, 0) for a null component.
void spawnEffectAtComponent(const engine::Component* component, const std::string& name);
// Plays every named sound with volume and pitch 1.
void playSounds(const std::set<std::string>& names);
void playSounds(const std::vector<std::string>& names);
// spawnEffectAt at the object's world position; (0, 0) for a null object.
void spawnEffectAtObject(IScenePositioned* object, const std::string& name);
// spawnEffect in the layer (the scene's "fx" for null), moved to the position
// when an effect came back; the effect or null.
ParticleSystem* spawnEffectInLayer(const std::string& name, engine::Container* layer,
                                   const engine::Vector2<float>& position);
// Plays the theme sound with volume and pitch 1; the play handle or null.
simplesound::SoundHandle* playSound(const std::string& name);
// Plays the theme sound with the volume and pitch given.
simplesound::SoundHandle* playSoundWithParams(const std::string& name, float volume, float pitch);
