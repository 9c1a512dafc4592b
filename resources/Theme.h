// The named catalogue of everything the game shows or plays that is not game
// data: images, composites of images, animation data and named animations,
// particle effects with pools of ready systems, sounds, music and weighted
// random-music groups, fonts, colours and two-float vectors. Filled from theme
// files; every entry is kept under its lower-cased name. Most lookups that
// find nothing fall back to the parent theme, so a chain of themes behaves
// like layered catalogues where the nearer theme wins.
//
// Theme files may be read on a loader thread while the main thread looks
// entries up: every catalogue is guarded by the theme's lock, objects that a
// load off the main thread replaces are kept until the main thread clears the
// theme, and the engine's caches are purged on the main thread only (see
// docs/themes.md).
#pragma once

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Vector2.h"
#include "resources/RandMusicGroup.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class AnimatedImage;
class AnimationData;
class GameMusicClip;
class ParticleSystem;
class ParticleSystemDef;
class ParticleSystemPool;
class SoundMgr;
class ThemeSurfaceComposite;
namespace simplesound {
class SoundHandle;
}

class Theme : public engine::Object {
public:
    class SurfaceEntry;
    class ThemeDocHandler;

    Theme();
    // Releases the sound manager, clears the theme and drops every catalogue.
    ~Theme() override;

    // load(file, true).
    virtual void load(const std::string& file);
    // Reads a theme file into this theme; with reset the theme is cleared
    // first. A file that cannot be read is a fatal error; errors of the
    // file arrive as engine::Exception.
    virtual void load(const std::string& file, bool reset);
    // load(file, false): adds to the theme.
    virtual void loadMerge(const std::string& file);
    // The colour of that name, opaque white without one. No parent fallback.
    virtual engine::Color getColor(const std::string& name);
    // The vector of that name, (0, 0) without one. No parent fallback.
    virtual engine::Vector2<float> getVector(const std::string& name);
    // Stores a ready surface as an image entry (replacing one of that name).
    virtual void addSurface(const std::string& name, engine::Surface* surface);
    // Empties images, composites, particle definitions and music, and drops
    // the parent. Other catalogues, the used marks and the sounds stay.
    virtual void clear();
    // An image entry (replacing one of that name), loaded at once unless
    // demandLoad. A failure is logged; the entry stays and is tried again on
    // its next lookup.
    virtual void addImage(const std::string& name, const std::string& file, int pivot,
                          engine::Vector2<float> scale, int alphaMode, bool trim, bool demandLoad);
    // Reads the particle file and loads its images; keeps the definition and
    // a pool of count ready systems (the first entry of a name stays). A
    // failure is logged and nothing is stored.
    virtual void addParticleEffect(const std::string& name, const std::string& file, int count);
    virtual bool addSound(const std::string& name, const std::string& file, int count, float volume, float pitch,
                          int category);
    // A music entry (the first entry of a name stays); true.
    virtual bool addMusic(const std::string& name, const std::string& file, float fadeInTime, float fadeOutTime,
                          float volume, int offset, bool loop);
    // The engine's cached font of the file; false and nothing stored when it
    // cannot be read. An exception while reading it is a fatal error.
    virtual bool addFont(const std::string& name, const std::string& file);
    // Reads the animation file; every frame is resampled by scale (unless 1)
    // and gets the alpha mode and pivot. Replaces an entry of that name.
    virtual void addAnimData(const std::string& name, const std::string& file, int pivot, float scale,
                             int alphaMode);
    // Stores ready animation data under a name (replacing an entry of that name).
    void addAnimationData(const std::string& name, AnimationData* data);

    // The surface of an image entry (loaded on first use) or else of a
    // composite (combined on first use), else the parent's. An empty name
    // gives null. Without noFatal a missing or empty surface is a fatal error.
    engine::Surface* getSurface(const std::string& name, bool noFatal = false);
    // The animation entry of that name (or the parent's): its animation data
    // and sequence names.
    bool findAnimation(const std::string& name, std::string& animDataName, std::string& sequenceName);
    // A new animated image of the named animation, or of the animation data
    // of that name when there is no animation entry; the caller owns it.
    // Missing data or sequence is a fatal error.
    AnimatedImage* getAnimation(const std::string& name);
    AnimationData* getAnimationData(const std::string& name);
    // A ready system from the named effect's pool (named after the effect),
    // or the parent's; null when no theme has the effect.
    ParticleSystem* getParticleSystem(const std::string& name);
    // The particle definition this theme keeps under that name (no parent
    // fallback, not marked used), or null.
    ParticleSystemDef* getParticleDefinition(const std::string& name);
    // The music entry of that name, or a track picked from the random-music
    // group of that name (groups may name groups), or the parent's; key
    // receives the name of the music entry found.
    GameMusicClip* getMusic(const std::string& name, std::string& key);
    // One of this theme's music entries other than the current one (the
    // parent's when this theme has none).
    GameMusicClip* getRandomMusic();
    // Plays the sound through this theme's sounds, else the parent's; the
    // play handle, or null when no theme has the sound.
    simplesound::SoundHandle* playSound(const std::string& name, float volume = 1.0f, float pitch = 1.0f);
    engine::Font* getFont(const std::string& name);
    // Stores a copy of the group (replacing); an empty name is a fatal error.
    void addRandMusic(const RandMusicGroup& group, const std::string& name);
    // Logs every entry never looked up, by category, then the sounds never
    // played.
    void reportUnused();
    // Holds the theme as the fallback of lookups (null: none).
    void setParent(Theme* parent);
    Theme* getParent() const;

    // Entries the theme file reader adds: colours and vectors keep the first
    // entry of a name, animations and composites replace.
    void addColor(const std::string& name, const engine::Color& color);
    void addVector(const std::string& name, const engine::Vector2<float>& vector);
    void addAnimation(const std::string& name, const std::string& animDataName, const std::string& sequenceName);
    void addComposite(const std::string& name, ThemeSurfaceComposite* composite);
    void setBasePath(const std::string& basePath);
    std::string getBasePath() const;

    SoundMgr* getSoundMgr() const { return soundMgr_.get(); }
    // The clip last handed out by getMusic or getRandomMusic (not counted).
    GameMusicClip* getCurrentMusic() const;

    // Runs the engine's cache purges that loads off the main thread left
    // undone. Call on the main thread (elsewhere it does nothing), for
    // instance when a loader thread has finished.
    static void purgePendingCaches();
    static bool isPurgePending();

protected:
    // Purges the engine's surface cache (and font cache) on the main
    // thread; elsewhere marks the purge as pending.
    static void purgeEngineCaches(bool fonts);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Drops a reference the theme held: at once on the main thread, else
    // kept in retired_ until the main thread clears the theme, so that a
    // pointer a main-thread lookup just returned stays valid.
    void discard(RefPtr<engine::Object> object);
    void clearCatalogues(bool keepRetired);
    engine::Surface* imageSurface(SurfaceEntry* entry);

    mutable std::recursive_mutex lock_;

    std::set<std::string> usedSurfaces_;
    std::set<std::string> usedComposites_;
    std::set<std::string> usedAnimData_;
    std::set<std::string> usedParticleDefinitions_;
    std::set<std::string> usedSounds_;
    std::set<std::string> usedMusic_;
    std::set<std::string> usedFonts_;
    std::set<std::string> usedParticlePools_;
    std::map<std::string, RefPtr<SurfaceEntry>> images_;
    std::map<std::string, RefPtr<ThemeSurfaceComposite>> composites_;
    std::map<std::string, RefPtr<ParticleSystemDef>> particleDefinitions_;
    std::map<std::string, RefPtr<ParticleSystemPool>> particlePools_;
    std::map<std::string, RefPtr<engine::Font>> fonts_;
    std::string basePath_;
    RefPtr<SoundMgr> soundMgr_;
    RefPtr<Theme> parent_;
    std::map<std::string, RefPtr<GameMusicClip>> music_;
    GameMusicClip* currentMusic_ = nullptr;
    std::map<std::string, RefPtr<AnimationData>> animData_;
    std::map<std::string, engine::Color> colors_;
    std::map<std::string, engine::Vector2<float>> vectors_;
    std::map<std::string, std::pair<std::string, std::string>> animations_;
    std::map<std::string, RandMusicGroup> randMusic_;
    std::set<std::string> randMusicResolving_;
    std::set<std::string> compositesResolving_;
    std::vector<RefPtr<engine::Object>> retired_;

    static std::atomic<bool> surfacePurgePending_;
    static std::atomic<bool> fontPurgePending_;
};

// One image entry of a theme: the file and how to prepare its surface, and
// the surface once loaded.
class Theme::SurfaceEntry : public engine::Object {
public:
    // An entry that already holds its surface.
    SurfaceEntry(Theme* theme, engine::Surface* surface);
    SurfaceEntry(Theme* theme, const std::string& file, int pivot, float scaleX, float scaleY, int alphaMode,
                 bool trim);
    ~SurfaceEntry() override = default;

    // Loads a fresh surface from the file and prepares it: pivot, resampling,
    // alpha mode, trim. The entry keeps it only when all of that succeeded;
    // exceptions pass to the caller.
    void load();

    RefPtr<engine::Surface> surface;
    Theme* theme;
    std::string file;
    int pivot = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int alphaMode = engine::ALPHA_OPAQUE;
    bool trim = false;
};
