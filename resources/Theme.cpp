/*
 * Every add method builds its object outside the lock, then puts it into a lower-cased slot under
 * the recursive lock and hands any replaced object to discard, which keeps it in retired_ when
 * called off the main thread. Lookups take the same lock, record the names they find in the used
 * sets for reportUnused, and ask parent_ with the original name when nothing is found. Composite
 * and random-music lookups record names in progress in resolving sets, so a cycle becomes a fatal
 * error instead of endless recursion. Cache purges requested off the main thread are left as
 * static flags for purgePendingCaches.
 */
#include "resources/Theme.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/MasterDocHandler.h"
#include "engine/StringUtil.h"
#include "engine/XmlParse.h"
#include "music/GameMusicClip.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/ParticleSystemDef.h"
#include "resources/ParticleSystemDocHandler.h"
#include "resources/ParticleSystemPool.h"
#include "resources/ThemeDocHandler.h"
#include "resources/ThemeSurfaceComposite.h"
#include "simplesound/SoundMgr.h"

#include <iterator>

// Static, so they are shared by all themes: any theme loading off the main thread can set them,
// and one purgePendingCaches call clears them.
std::atomic<bool> Theme::surfacePurgePending_{false};
std::atomic<bool> Theme::fontPurgePending_{false};

namespace {

// Throws instead of returning null, so callers can dereference the result directly.
engine::Engine& theEngine()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        throw engine::Exception("Theme used without an engine");
    return *engine;
}

// Having no engine counts as the main thread, so discard releases objects at once and clear
// retires nothing.
bool onMainThread()
{
    engine::Engine* engine = engine::getEngine();
    return !engine || engine->isMainThread();
}

// Removes a name from a resolving set when the lookup that added it ends,
// also when it ends in a fatal error.
class ResolvingMark {
public:
    // Callers check the set before constructing a mark, so each insert here is paired with exactly
    // one erase in the destructor.
    ResolvingMark(std::set<std::string>& set, const std::string& name) : set_(set), name_(name)
    {
        set_.insert(name_);
    }
    ~ResolvingMark() { set_.erase(name_); }
    ResolvingMark(const ResolvingMark&) = delete;
    ResolvingMark& operator=(const ResolvingMark&) = delete;

private:
    std::set<std::string>& set_;
    std::string name_;
};

// Logs each catalogue key that is absent from the used set; with the std::map catalogues used
// here, this happens in sorted key order.
template <class Map>
void logUnused(engine::Engine& engine, const char* category, const Map& catalogue,
               const std::set<std::string>& used)
{
    for (const auto& entry : catalogue)
        if (!used.count(entry.first))
            engine.log("%s: %s\n", category, entry.first.c_str());
}

// The warning for an image entry that failed to load, with the decoder's
// reason when there is one ("WARNING: Theme unable to load image <file>: <why>").
void logImageFailure(const std::string& file, const std::string& reason)
{
    theEngine().log("WARNING: Theme unable to load image %s\n", withSubject(file, reason).c_str());
}

// The text of the exception being handled ("" when it is not a std::exception).
std::string currentReason()
{
    // Rethrows the exception in flight, so this may only be called inside a catch handler.
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string();
    }
}

} // namespace

// --- SurfaceEntry ------------------------------------------------------------

Theme::SurfaceEntry::SurfaceEntry(Theme* owner, engine::Surface* ready) : surface(ready), theme(owner) {}

// The surface stays null, so imageSurface loads it on the first lookup.
Theme::SurfaceEntry::SurfaceEntry(Theme* owner, const std::string& path, int pivotAnchor, float sx, float sy,
                                  int mode, bool trimmed)
    : theme(owner), file(path), pivot(pivotAnchor), scaleX(sx), scaleY(sy), alphaMode(mode), trim(trimmed)
{
}

// A null loadSurface result leaves the entry unchanged, and a later imageSurface call tries again.
// All preparation runs on the local first, so a throw partway leaves the old surface in place.
void Theme::SurfaceEntry::load()
{
    RefPtr<engine::Surface> loaded = theEngine().loadSurface(file);
    if (!loaded)
        return;
    loaded->setPivotAnchor(pivot);
    if (scaleX != 1.0f || scaleY != 1.0f)
        loaded->resample(scaleX, scaleY);
    loaded->setAlphaMode(alphaMode, 0);
    if (trim)
        loaded->trim();
    surface = loaded;
}

// --- construction, loading, clearing ----------------------------------------

Theme::Theme() : soundMgr_(new SoundMgr) {}

// Passing false releases the retired objects too, on whichever thread the theme is destroyed.
Theme::~Theme()
{
    soundMgr_.reset();
    clearCatalogues(false);
}

void Theme::load(const std::string& file)
{
    load(file, true);
}

void Theme::loadMerge(const std::string& file)
{
    load(file, false);
}

// currentMusic_ is a raw pointer into music_, so it is cleared before clear drops the clips it
// could point at.
void Theme::load(const std::string& file, bool reset)
{
    if (reset) {
        {
            Lock lock(lock_);
            currentMusic_ = nullptr;
        }
        clear();
        // The purge before parsing includes the font cache; the purge after parsing covers only
        // surfaces.
        purgeEngineCaches(true);
    }
    try {
        RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
        master->pushHandler("theme", new ThemeDocHandler(this));
        if (!engine::parseXmlWithReport(file, master.get()))
            engine::fatalError("COULD NOT PARSE THEME FILE \"%s\"", file.c_str());
    } catch (const engine::Exception& e) {
        // Engine exceptions pass on as copies; any other exception, std::exception included,
        // becomes a generic message naming the file.
        throw engine::Exception(e);
    } catch (...) {
        throw engine::Exception(formatString("Error parsing theme \"%s\"\n", file.c_str()));
    }
    purgeEngineCaches(false);
}

void Theme::clear()
{
    clearCatalogues(!onMainThread());
}

// The lock sits in the inner block, so dropped is destroyed after the lock is released, also on
// the early return.
void Theme::clearCatalogues(bool keepRetired)
{
    // Moved out under the lock, released after it: releasing may run
    // destructors that reach the engine.
    std::vector<RefPtr<engine::Object>> dropped;
    {
        Lock lock(lock_);
        for (auto& entry : images_)
            dropped.emplace_back(entry.second.get());
        for (auto& entry : composites_)
            dropped.emplace_back(entry.second.get());
        for (auto& entry : particleDefinitions_)
            dropped.emplace_back(entry.second.get());
        for (auto& entry : music_)
            dropped.emplace_back(entry.second.get());
        // parent_ is pushed even when null; only the keepRetired path filters out nulls, and a
        // null reference releases nothing.
        dropped.emplace_back(parent_.get());
        images_.clear();
        composites_.clear();
        particleDefinitions_.clear();
        music_.clear();
        parent_.reset();
        if (keepRetired) {
            for (auto& object : dropped)
                if (object)
                    retired_.push_back(std::move(object));
            return;
        }
        // On this path, objects retired by earlier off-thread calls are also moved into dropped
        // and released after the lock.
        for (auto& object : retired_)
            dropped.push_back(std::move(object));
        retired_.clear();
    }
}

void Theme::discard(RefPtr<engine::Object> object)
{
    // On the main thread the by-value parameter releases the object when the function returns.
    if (!object || onMainThread())
        return;
    Lock lock(lock_);
    retired_.push_back(std::move(object));
}

void Theme::purgeEngineCaches(bool fonts)
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    if (!engine->isMainThread()) {
        // The surface flag is always set here; the font flag is set only when fonts are requested,
        // so a pending font purge is never cancelled.
        surfacePurgePending_ = true;
        if (fonts)
            fontPurgePending_ = true;
        return;
    }
    engine->purgeSurfaceCache();
    surfacePurgePending_ = false;
    if (fonts) {
        engine->purgeFontCache();
        fontPurgePending_ = false;
    }
}

void Theme::purgePendingCaches()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine || !engine->isMainThread())
        return;
    // exchange reads and clears the flag in one step. A flag a loader sets after it stays set for
    // the next call.
    if (surfacePurgePending_.exchange(false))
        engine->purgeSurfaceCache();
    if (fontPurgePending_.exchange(false))
        engine->purgeFontCache();
}

bool Theme::isPurgePending()
{
    return surfacePurgePending_ || fontPurgePending_;
}

// --- adding entries ---------------------------------------------------------

void Theme::addSurface(const std::string& name, engine::Surface* surface)
{
    RefPtr<SurfaceEntry> entry = new SurfaceEntry(this, surface);
    RefPtr<engine::Object> old;
    {
        Lock lock(lock_);
        // operator[] creates an empty slot for a new name, so the same code path both adds and
        // replaces.
        RefPtr<SurfaceEntry>& slot = images_[toLowerCopy(name)];
        old = slot.get();
        slot = entry;
    }
    discard(old);
}

void Theme::addImage(const std::string& name, const std::string& file, int pivot, engine::Vector2<float> scale,
                     int alphaMode, bool trim, bool demandLoad)
{
    const std::string key = toLowerCopy(name);
    RefPtr<SurfaceEntry> entry;
    // If load throws, entry is already set, so the entry is still stored with a null surface and
    // is loaded again on lookup; only a failed construction leaves entry null.
    try {
        entry = new SurfaceEntry(this, file, pivot, scale.x, scale.y, alphaMode, trim);
        // Loaded before it is stored, so no lookup sees it half made.
        if (!demandLoad)
            entry->load();
    } catch (...) {
        logImageFailure(file, currentReason());
    }
    if (!entry)
        return;
    RefPtr<engine::Object> old;
    {
        Lock lock(lock_);
        RefPtr<SurfaceEntry>& slot = images_[key];
        old = slot.get();
        slot = entry;
    }
    discard(old);
}

void Theme::addParticleEffect(const std::string& name, const std::string& file, int count)
{
    const std::string key = toLowerCopy(name);
    RefPtr<ParticleSystemDocHandler> handler = new ParticleSystemDocHandler;
    const bool parsed = engine::parseXmlWithReport(file, handler.get());
    RefPtr<ParticleSystemDef> definition = parsed ? handler->getSystemDef() : nullptr;
    // A definition whose images fail to load is dropped, not stored.
    if (!definition || !definition->loadImages()) {
        theEngine().log("WARNING: Theme unable to load effect %s\n", file.c_str());
        return;
    }
    {
        // The first entry of a name stays: no systems are built for a second.
        Lock lock(lock_);
        // This early check skips building a pool, which holds count systems, for a name that is
        // already present.
        if (particleDefinitions_.count(key))
            return;
    }
    RefPtr<ParticleSystemPool> pool = new ParticleSystemPool(count, definition.get());
    Lock lock(lock_);
    // Checked again under the lock, because another thread may have added the name while the pool
    // was built. The loser's pool is then released.
    if (particleDefinitions_.emplace(key, definition).second)
        particlePools_.emplace(key, pool);
}

bool Theme::addSound(const std::string& name, const std::string& file, int count, float volume, float pitch,
                     int category)
{
    return soundMgr_->addSound(toLowerCopy(name), file, count, volume, pitch, category);
}

bool Theme::addMusic(const std::string& name, const std::string& file, float fadeInTime, float fadeOutTime,
                     float volume, int offset, bool loop)
{
    // The clip is built even when the name exists; emplace then keeps the first clip and this one
    // is released.
    RefPtr<GameMusicClip> clip = new GameMusicClip(file, fadeInTime, fadeOutTime, volume, loop, offset);
    Lock lock(lock_);
    music_.emplace(toLowerCopy(name), clip);
    return true;
}

bool Theme::addFont(const std::string& name, const std::string& file)
{
    engine::Font* font = nullptr;
    try {
        font = theEngine().getFont(file);
    } catch (const engine::Exception& e) {
        engine::fatalError("%s", e.getMessage().c_str());
    } catch (...) {
        engine::fatalError("UNSPECIFIED ERROR TRYING TO PARSE FONT FILE\"%s\"", file.c_str());
    }
    // Reached with null when the engine returns no font. The theme stores only fonts it got.
    if (!font)
        return false;
    Lock lock(lock_);
    fonts_.emplace(toLowerCopy(name), font);
    return true;
}

void Theme::addAnimData(const std::string& name, const std::string& file, int pivot, float scale, int alphaMode)
{
    RefPtr<AnimationData> data = new AnimationData;
    data->load(file);
    // The frames are prepared before the data is stored, so no lookup sees unprepared frames.
    for (uint32_t i = 0; i < data->getFrameCount(); ++i) {
        engine::Surface* frame = data->getFrame(i);
        if (scale != 1.0f)
            frame->resample(scale);
        frame->setAlphaMode(alphaMode, 0);
        frame->setPivotAnchor(pivot);
    }
    addAnimationData(name, data.get());
}

void Theme::addAnimationData(const std::string& name, AnimationData* data)
{
    // Takes a reference before locking, so data passed with a count of 0 survives the swap.
    RefPtr<AnimationData> kept = data;
    RefPtr<engine::Object> old;
    {
        Lock lock(lock_);
        RefPtr<AnimationData>& slot = animData_[toLowerCopy(name)];
        old = slot.get();
        slot = kept;
    }
    discard(old);
}

void Theme::addColor(const std::string& name, const engine::Color& color)
{
    Lock lock(lock_);
    colors_.emplace(toLowerCopy(name), color);
}

void Theme::addVector(const std::string& name, const engine::Vector2<float>& vector)
{
    Lock lock(lock_);
    vectors_.emplace(toLowerCopy(name), vector);
}

void Theme::addAnimation(const std::string& name, const std::string& animDataName, const std::string& sequenceName)
{
    Lock lock(lock_);
    // The target names are stored as given; getAnimationData lower-cases them at lookup.
    animations_[toLowerCopy(name)] = std::make_pair(animDataName, sequenceName);
}

void Theme::addComposite(const std::string& name, ThemeSurfaceComposite* composite)
{
    RefPtr<engine::Object> old;
    {
        Lock lock(lock_);
        RefPtr<ThemeSurfaceComposite>& slot = composites_[toLowerCopy(name)];
        old = slot.get();
        slot = composite;
    }
    discard(old);
}

void Theme::addRandMusic(const RandMusicGroup& group, const std::string& name)
{
    if (name.empty())
        engine::fatalErrorNoBox("NAMELESS RANDMUSIC!");
    Lock lock(lock_);
    // The group is copied, so the caller's group can change afterwards without affecting the
    // theme.
    randMusic_[toLowerCopy(name)] = group;
}

void Theme::setBasePath(const std::string& basePath)
{
    Lock lock(lock_);
    basePath_ = basePath;
}

std::string Theme::getBasePath() const
{
    Lock lock(lock_);
    return basePath_;
}

void Theme::setParent(Theme* parent)
{
    RefPtr<engine::Object> old;
    {
        Lock lock(lock_);
        old = parent_.get();
        // Takes a reference to the new parent; the old one goes through discard.
        parent_ = parent;
    }
    discard(old);
}

Theme* Theme::getParent() const
{
    Lock lock(lock_);
    return parent_.get();
}

GameMusicClip* Theme::getCurrentMusic() const
{
    Lock lock(lock_);
    return currentMusic_;
}

// --- lookups ----------------------------------------------------------------

engine::Color Theme::getColor(const std::string& name)
{
    Lock lock(lock_);
    auto it = colors_.find(toLowerCopy(name));
    return it == colors_.end() ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : it->second;
}

engine::Vector2<float> Theme::getVector(const std::string& name)
{
    Lock lock(lock_);
    auto it = vectors_.find(toLowerCopy(name));
    return it == vectors_.end() ? engine::Vector2<float>(0.0f, 0.0f) : it->second;
}

// Called with the lock held. If load throws, the entry gets a 0x0 surface, so later lookups do not
// retry; getSurface without noFatal still treats that as fatal.
engine::Surface* Theme::imageSurface(SurfaceEntry* entry)
{
    if (!entry->surface) {
        try {
            entry->load();
        } catch (...) {
            // A broken image found during a frame: logged once and kept as an
            // empty surface, the same as an image that cannot be read.
            logImageFailure(entry->file, currentReason());
            entry->surface = theEngine().createSurface(0, 0);
        }
    }
    return entry->surface.get();
}

engine::Surface* Theme::getSurface(const std::string& name, bool noFatal)
{
    // An empty name returns at once, without a parent lookup or a fatal error.
    if (name.empty())
        return nullptr;
    const std::string key = toLowerCopy(name);

    Lock lock(lock_);
    engine::Surface* result = nullptr;
    bool fromComposite = false;
    // An image entry wins over a composite of the same name, so the
    // composite is only combined when there is no image entry.
    auto image = images_.find(key);
    if (image != images_.end()) {
        result = imageSurface(image->second.get());
    } else {
        auto composite = composites_.find(key);
        if (composite != composites_.end()) {
            // The name is already being combined further up this call chain. Example: composite a
            // has layer b and b has layer a; resolving a marks a, resolving b marks b, and b's
            // lookup of a finds a marked.
            if (compositesResolving_.count(key))
                engine::fatalError("CIRCULAR REFERENCE IN SURFACE COMPOSITES \"%s\"", key.c_str());
            // Held: a layer lookup may not replace it, but a fatal error
            // unwinds through here.
            RefPtr<ThemeSurfaceComposite> held = composite->second;
            ResolvingMark mark(compositesResolving_, key);
            // The composite looks up its layers through this theme, which locks again on the same
            // thread; the recursive mutex allows that.
            result = held->getSurface(this);
            fromComposite = true;
        }
    }
    // The parent gets the original name and noFatal, so the parent makes the fatal check, and this
    // theme marks nothing as used.
    if (!result && parent_)
        return parent_->getSurface(name, noFatal);
    // A surface with zero width or height, such as a failed image's placeholder, counts as
    // missing.
    if (!noFatal && (!result || result->getWidth() < 1 || result->getHeight() < 1))
        engine::fatalError("COULDN'T LOAD SURFACE \"%s\"", key.c_str());
    usedSurfaces_.insert(key);
    if (fromComposite)
        usedComposites_.insert(key);
    return result;
}

bool Theme::findAnimation(const std::string& name, std::string& animDataName, std::string& sequenceName)
{
    Lock lock(lock_);
    auto it = animations_.find(toLowerCopy(name));
    if (it != animations_.end()) {
        animDataName = it->second.first;
        sequenceName = it->second.second;
        return true;
    }
    // The parent lower-cases the name itself.
    return parent_ ? parent_->findAnimation(name, animDataName, sequenceName) : false;
}

AnimationData* Theme::getAnimationData(const std::string& name)
{
    const std::string key = toLowerCopy(name);
    Lock lock(lock_);
    auto it = animData_.find(key);
    if (it != animData_.end()) {
        // A found entry ends the search even if it is null; a null entry returns null without
        // asking the parent and without marking the name used.
        if (it->second)
            usedAnimData_.insert(key);
        return it->second.get();
    }
    return parent_ ? parent_->getAnimationData(name) : nullptr;
}

ParticleSystemDef* Theme::getParticleDefinition(const std::string& name)
{
    Lock lock(lock_);
    auto it = particleDefinitions_.find(toLowerCopy(name));
    return it == particleDefinitions_.end() ? nullptr : it->second.get();
}

AnimatedImage* Theme::getAnimation(const std::string& name)
{
    const std::string key = toLowerCopy(name);
    std::string dataName;
    std::string sequenceName;
    // Without an animation entry, the animation data of the same name is used whole, and index
    // stays -1 so no sequence is set.
    if (!findAnimation(key, dataName, sequenceName)) {
        dataName = key;
        sequenceName.clear();
    }
    AnimationData* data = getAnimationData(dataName);
    if (!data)
        engine::fatalError("COULD NOT LOAD ANIMATION DATA \"%s\" FOR ANIM \"%s\"", dataName.c_str(), key.c_str());
    int index = -1;
    if (!sequenceName.empty()) {
        index = data->findSequence(sequenceName);
        if (index < 0)
            engine::fatalError("COULD NOT FIND SEQUENCE \"%s\" IN ANIMDATA \"%s\"", sequenceName.c_str(),
                               dataName.c_str());
    }
    // Handed over unheld (count 0): the caller owns it.
    AnimatedImage* image = new AnimatedImage;
    image->setAnimationData(data);
    if (index >= 0)
        image->setSequence(static_cast<uint32_t>(index), 0);
    return image;
}

ParticleSystem* Theme::getParticleSystem(const std::string& name)
{
    const std::string key = toLowerCopy(name);
    Lock lock(lock_);
    auto pool = particlePools_.find(key);
    if (pool == particlePools_.end())
        return parent_ ? parent_->getParticleSystem(name) : nullptr;
    // An exhausted pool gives null without trying the parent and without marking the name used.
    ParticleSystem* system = pool->second->acquire();
    if (system) {
        usedParticlePools_.insert(key);
        usedParticleDefinitions_.insert(key);
        // The system is named with the lower-cased key, not the caller's spelling.
        system->setName(key);
    }
    return system;
}

GameMusicClip* Theme::getMusic(const std::string& name, std::string& key)
{
    const std::string lower = toLowerCopy(name);
    Lock lock(lock_);
    auto music = music_.find(lower);
    if (music != music_.end()) {
        // currentMusic_ is set when the name is found, even to a null entry; the name is marked
        // used only for a real clip.
        currentMusic_ = music->second.get();
        if (currentMusic_)
            usedMusic_.insert(lower);
        key = lower;
        return currentMusic_;
    }
    auto group = randMusic_.find(lower);
    if (group != randMusic_.end()) {
        // The picked name is looked up again and may itself name a group. A pick already being
        // resolved on this chain is fatal, so a chain that picks its own group name twice stops.
        const std::string pick = group->second.pickTrack();
        if (randMusicResolving_.count(pick))
            engine::fatalError("CIRCULAR REFERENCE IN RAND MUSIC CLIPS \"%s\"", pick.c_str());
        ResolvingMark mark(randMusicResolving_, pick);
        return getMusic(pick, key);
    }
    // When the parent supplies the clip, the parent's currentMusic_ changes, not this theme's.
    return parent_ ? parent_->getMusic(name, key) : nullptr;
}

GameMusicClip* Theme::getRandomMusic()
{
    Lock lock(lock_);
    if (music_.empty())
        return parent_ ? parent_->getRandomMusic() : nullptr;
    auto chosen = music_.begin();
    // With one entry, it is returned even if it is the current clip.
    if (music_.size() > 1) {
        do {
            // Example: 3 entries and rand() giving 7 select index 7 % 3 = 1. The draw repeats
            // while it lands on the current clip.
            chosen = std::next(music_.begin(), engine::rand() % static_cast<int>(music_.size()));
        } while (chosen->second.get() == currentMusic_);
    }
    currentMusic_ = chosen->second.get();
    if (currentMusic_)
        usedMusic_.insert(chosen->first);
    return currentMusic_;
}

simplesound::SoundHandle* Theme::playSound(const std::string& name, float volume, float pitch)
{
    if (name.empty())
        return nullptr;
    const std::string key = toLowerCopy(name);
    // The sound manager plays without the theme lock; the lock is taken only to record the name as
    // used.
    if (simplesound::SoundHandle* handle = soundMgr_->play(key, volume, pitch)) {
        Lock lock(lock_);
        usedSounds_.insert(key);
        return handle;
    }
    // Read through getParent into a reference, so the parent stays alive during its playSound even
    // if setParent replaces it meanwhile.
    RefPtr<Theme> parent = getParent();
    return parent ? parent->playSound(name, volume, pitch) : nullptr;
}

engine::Font* Theme::getFont(const std::string& name)
{
    const std::string key = toLowerCopy(name);
    Lock lock(lock_);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        // As with animation data, a found null entry ends the search without asking the parent.
        if (it->second)
            usedFonts_.insert(key);
        return it->second.get();
    }
    return parent_ ? parent_->getFont(name) : nullptr;
}

void Theme::reportUnused()
{
    engine::Engine& engine = theEngine();
    {
        // getParticleSystem marks both the pool and the definition, so an effect never used
        // appears under both categories. Colours, vectors, animations and random-music groups are
        // not reported.
        Lock lock(lock_);
        logUnused(engine, "Surface", images_, usedSurfaces_);
        logUnused(engine, "Surface Composite", composites_, usedComposites_);
        logUnused(engine, "FX Definition", particleDefinitions_, usedParticleDefinitions_);
        logUnused(engine, "FX Pool", particlePools_, usedParticlePools_);
        logUnused(engine, "Music", music_, usedMusic_);
        logUnused(engine, "AnimData", animData_, usedAnimData_);
        logUnused(engine, "Font", fonts_, usedFonts_);
    }
    // Called after the lock is released; the sound manager keeps its own record of sounds played.
    soundMgr_->reportUnused();
}
