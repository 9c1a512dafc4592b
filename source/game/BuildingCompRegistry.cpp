/*
 * Keeps, per chapter, a picture, a wreath text and a points value in three maps, persisted under
 * the instance's key with pictures stored as PNG values of a child key. load and save move all of
 * it between key and maps. recordComponent updates one chapter and saves the whole registry, while
 * lookup and getChapterNames only read the maps. The persisted addSurfaces_ flag decides whether
 * load, recordComponent and setAddSurfaces also hand pictures to the app's custom theme through
 * publish.
 */
#include "source/game/BuildingCompRegistry.h"

#include "engine/Engine.h"
#include "engine/MemoryWriter.h"
#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "resources/Theme.h"
#include "source/data/FactorySlot.h"
#include "source/data/PersistKeyReader.h"
#include "source/data/PersistKeyWriter.h"
#include "source/game/IVornhelmApp.h"

#include <cstdarg>
#include <exception>
#include <string>
#include <vector>

namespace {

// A log line; nothing without an engine.
void logLine(const char* format, ...) VH_PRINTF(1, 2);
void logLine(const char* format, ...)
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    va_list args;
    va_start(args, format);
    engine->vlog(format, args);
    va_end(args);
}

// Null when either the parent or the engine is missing, so callers test the result before use.
RefPtr<engine::PersistKey> openChild(engine::PersistKey* parent, const std::string& name)
{
    engine::Engine* engine = engine::getEngine();
    if (!parent || !engine)
        return RefPtr<engine::PersistKey>();
    return RefPtr<engine::PersistKey>(engine->openChildKey(parent, name));
}

// A null surface, or one with a zero or negative side, counts as empty; such pictures are never
// encoded or published.
bool isEmptyPicture(engine::Surface* picture)
{
    return !picture || picture->getWidth() <= 0 || picture->getHeight() <= 0;
}

// The picture as PNG; empty when the codec fails (logged).
std::string encodePicture(const std::string& chapter, engine::Surface* picture)
{
    // picture must be non-null; the only caller, save, checks isEmptyPicture first.
    RefPtr<engine::MemoryWriter> writer(new engine::MemoryWriter);
    try {
        picture->savePng(writer.get());
    } catch (const std::exception& error) {
        logLine("BUILDING PICTURES: THE PICTURE OF \"%s\" DOES NOT ENCODE (%s); IT IS NOT STORED\n",
                     chapter.c_str(), error.what());
        return std::string();
    }
    return writer->data();
}

} // namespace

BuildingCompRegistry::BuildingCompRegistry(engine::PersistKey* key, BuildingCompRegistryFactory* factory)
    : VornhelmPersistedClassInstance<BuildingCompRegistryFactory>(key, factory)
{
    // load fills the maps from the key, then save rewrites them, so a stored picture that failed
    // to read is left out of the rewritten store.
    load();
    save();
}

BuildingCompRegistry::~BuildingCompRegistry() = default;

// The theme name of a chapter's picture: kSurfacePrefix followed by the chapter unchanged.
std::string BuildingCompRegistry::surfaceName(const std::string& chapter)
{
    return kSurfacePrefix + chapter;
}

void BuildingCompRegistry::load()
{
    // Cleared first, so a missing key leaves an empty registry, while addSurfaces_ keeps whatever
    // it held before.
    pictures_.clear();
    wreaths_.clear();
    values_.clear();
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    addSurfaces_ = key->getInt(kAddSurfacesValue, 0) != 0;
    key->getIntMap(kValuesMap, values_);
    key->getStringMap(kWreathsMap, wreaths_);

    RefPtr<engine::PersistKey> stored = openChild(key, kPicturesKey);
    std::vector<std::string> chapters;
    // Without a pictures child, the values and wreaths just read are still kept, but nothing is
    // published.
    if (!stored || !stored->getValueNames(chapters))
        return;
    Pictures published;
    for (const std::string& chapter : chapters) {
        RefPtr<engine::Surface> picture = readPicture(stored.get(), chapter);
        if (!picture)
            continue;
        pictures_[chapter] = picture;
        published.emplace_back(chapter, picture.get());
    }
    // Published in one batch after all chapters are read, and only those that decoded.
    if (addSurfaces_)
        publish(published);
}

RefPtr<engine::Surface> BuildingCompRegistry::readPicture(engine::PersistKey* stored, const std::string& chapter)
{
    // Counted: the image codec holds the stream while it reads.
    RefPtr<PersistKeyReader> bytes(new PersistKeyReader(stored, chapter, kMaxPictureBytes));
    // A stored size of 0 means no picture and is skipped without a log line.
    const uint32_t size = bytes->getStoredSize();
    if (size == 0)
        return RefPtr<engine::Surface>();
    if (size > kMaxPictureBytes) {
        logLine("BUILDING PICTURES: THE STORED PICTURE OF \"%s\" IS TOO LARGE (%u BYTES); SKIPPED\n",
                     chapter.c_str(), size);
        return RefPtr<engine::Surface>();
    }
    // A short read, such as 500 bytes recorded but 480 delivered, is treated as unreadable.
    if (bytes->getSize() != size) {
        logLine("BUILDING PICTURES: THE STORED PICTURE OF \"%s\" CANNOT BE READ; SKIPPED\n", chapter.c_str());
        return RefPtr<engine::Surface>();
    }
    engine::Engine* engine = engine::getEngine();
    // The surface starts at 0 by 0 and takes its size from the decoded PNG, which is checked for
    // pixels afterwards.
    RefPtr<engine::Surface> picture(engine ? engine->createSurface(0, 0) : nullptr);
    if (!picture)
        return RefPtr<engine::Surface>();
    try {
        picture->loadPng(bytes.get());
    } catch (const std::exception& error) {
        logLine("BUILDING PICTURES: THE STORED PICTURE OF \"%s\" DOES NOT DECODE (%s); SKIPPED\n",
                     chapter.c_str(), error.what());
        return RefPtr<engine::Surface>();
    }
    if (isEmptyPicture(picture.get())) {
        logLine("BUILDING PICTURES: THE STORED PICTURE OF \"%s\" HAS NO PIXELS; SKIPPED\n", chapter.c_str());
        return RefPtr<engine::Surface>();
    }
    return picture;
}

bool BuildingCompRegistry::save()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return false;
    // Encoded first, so that a picture the codec refuses is left out
    // before anything is written.
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [chapter, picture] : pictures_) {
        if (isEmptyPicture(picture.get()))
            continue;
        std::string png = encodePicture(chapter, picture.get());
        if (!png.empty())
            encoded.emplace_back(chapter, std::move(png));
    }

    engine::PersistTransaction transaction(key);
    // The chain stops at the first failure: each write runs only if the previous ones succeeded,
    // and the old pictures child is deleted before it is rebuilt from the encoded list.
    bool ok = transaction.started() && key->setInt(kAddSurfacesValue, addSurfaces_ ? 1u : 0u) &&
              key->setIntMap(kValuesMap, values_) && key->setStringMap(kWreathsMap, wreaths_) &&
              key->deleteChild(kPicturesKey, true);
    RefPtr<engine::PersistKey> stored = ok ? openChild(key, kPicturesKey) : RefPtr<engine::PersistKey>();
    ok = ok && stored;
    if (ok) {
        // The "^comps" key stays even without pictures.
        engine::PersistTransaction pictureWrites(stored.get());
        ok = pictureWrites.started();
        // A writer that writes fewer bytes than the PNG holds, or fails to commit, stops the loop
        // and fails the save.
        for (auto it = encoded.begin(); ok && it != encoded.end(); ++it) {
            RefPtr<PersistKeyWriter> writer(new PersistKeyWriter(stored.get(), it->first));
            ok = writer->write(it->second.data(), static_cast<int32_t>(it->second.size())) ==
                     static_cast<int32_t>(it->second.size()) &&
                 writer->commit();
        }
        ok = ok && pictureWrites.commit();
    }
    // The outer transaction is committed only after the pictures' own transaction; on any failure
    // it is left uncommitted and the failure is logged.
    if (ok) {
        key->seal();
        ok = transaction.commit();
    }
    if (!ok)
        logLine("BUILDING PICTURES: THE SAVE OF \"%s\" FAILED; THE STORE STAYS AS IT WAS\n",
                     key->getName().c_str());
    return ok;
}

bool BuildingCompRegistry::recordComponent(const std::string& chapter, engine::Surface* picture,
                                           const std::string& wreath, int points)
{
    // An equal score replaces the entry: with 120 recorded, 100 returns false, while 120
    // overwrites picture, wreath and points.
    const auto recorded = values_.find(chapter);
    if (recorded != values_.end() && points < recorded->second)
        return false;
    // Stored even when null or empty; save leaves such a picture out of the store.
    pictures_[chapter] = RefPtr<engine::Surface>(picture);
    wreaths_[chapter] = wreath;
    values_[chapter] = points;
    // Saves on every accepted record; the return value does not depend on whether the save
    // succeeded.
    save();
    if (addSurfaces_ && !isEmptyPicture(picture))
        publish({{chapter, picture}});
    return true;
}

engine::Surface* BuildingCompRegistry::lookup(const std::string& chapter, std::string& wreath, int& points)
{
    const auto picture = pictures_.find(chapter);
    // A chapter with points or a wreath but no picture yields null and leaves wreath and points
    // untouched.
    if (picture == pictures_.end() || !picture->second)
        return nullptr;
    const auto text = wreaths_.find(chapter);
    wreath = text == wreaths_.end() ? std::string() : text->second;
    const auto value = values_.find(chapter);
    points = value == values_.end() ? 0 : value->second;
    return picture->second.get();
}

int BuildingCompRegistry::getChapterNames(std::set<std::string>& out)
{
    // A chapter may sit in any of the three maps, so the count is of their union: values {a, b}
    // and wreaths {b, c} give 3, and names already in out are kept.
    std::set<std::string> names;
    for (const auto& entry : values_)
        names.insert(entry.first);
    for (const auto& entry : wreaths_)
        names.insert(entry.first);
    for (const auto& entry : pictures_)
        names.insert(entry.first);
    out.insert(names.begin(), names.end());
    return static_cast<int>(names.size());
}

void BuildingCompRegistry::setAddSurfaces(bool on)
{
    // Only an off-to-on switch publishes; setting true twice, or switching off, publishes nothing
    // and removes nothing from the theme.
    const bool switchedOn = on && !addSurfaces_;
    addSurfaces_ = on;
    if (!switchedOn)
        return;
    Pictures published;
    for (const auto& [chapter, picture] : pictures_)
        if (!isEmptyPicture(picture.get()))
            published.emplace_back(chapter, picture.get());
    publish(published);
}

void BuildingCompRegistry::publish(const Pictures& pictures)
{
    // An empty batch returns before the theme lookup, so no missing-theme line is logged for it.
    if (pictures.empty())
        return;
    IVornhelmApp* app = getVornhelmApp();
    Theme* theme = app ? app->getCustomTheme() : nullptr;
    if (!theme) {
        logLine("BUILDING PICTURES: NO \"__custom\" THEME; %zu PICTURE(S) NOT PUBLISHED\n", pictures.size());
        return;
    }
    for (const auto& [chapter, picture] : pictures)
        theme->addSurface(surfaceName(chapter), picture);
}

// The factory argument is the persist key, passed through the slot as void*.
AbstractClassInstance* makeBuildingCompRegistry(BuildingCompRegistryFactory* factory, void* key)
{
    return new BuildingCompRegistry(static_cast<engine::PersistKey*>(key), factory);
}

void registerBuildingCompRegistryFactory()
{
    FactorySlot<BuildingCompRegistryFactory>::fill(&makeBuildingCompRegistry);
}
