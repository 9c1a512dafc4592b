/*
 * Resolves resource names to streams. Names are first normalised to forward slashes. In files-only
 * mode the name must pass the data-path check before the platform opens it. Otherwise the mounted
 * archives are searched in mount order and the first whose table of contents holds the name serves
 * it. openReader wraps the resulting stream in an InputStreamReader. openFileReader goes to the
 * platform directly, whatever the mode.
 */
#include "engine/ResourceManager.h"

#include "engine/ArchiveInputStream.h"
#include "engine/DataPath.h"
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/InputStreamReader.h"
#include "engine/PathLookup.h"

namespace engine {

ResourceManager::ResourceManager(Engine* engine) : engine_(engine) {}

std::string ResourceManager::normalizeName(const std::string& name)
{
    return toForwardSlashes(name);
}

bool ResourceManager::addArchive(const std::string& path)
{
    RefPtr<ArchiveLoader> loader = new ArchiveLoader(engine_);
    // open may either return false or throw; in both cases the loader is never mounted and the
    // RefPtr frees it on return.
    try {
        if (!loader->open(path))
            return false;
    } catch (const Exception&) {
        return false;
    }
    archives_.push_back(loader);
    return true;
}

bool ResourceManager::isRefusedFile(const std::string& normal) const
{
    if (isSafeDataPath(normal))
        return false;
    if (engine_)
        engine_->log("Refused data file \"%s\": data may only name relative paths inside the data folder\n",
                     normal.c_str());
    return true;
}

bool ResourceManager::resourceExists(const std::string& name)
{
    const std::string normal = normalizeName(name);
    if (filesOnly_)
        return engine_ && !isRefusedFile(normal) && engine_->platformFileExists(normal);
    // Archive mode never consults loose files, so with no archive mounted every name is reported
    // missing.
    for (const RefPtr<ArchiveLoader>& archive : archives_) {
        const ArchiveToc* toc = archive->getToc();
        if (toc && toc->contains(normal))
            return true;
    }
    return false;
}

RandomAccessInputStream* ResourceManager::openStream(const std::string& name)
{
    const std::string normal = normalizeName(name);
    if (filesOnly_)
        return engine_ && !isRefusedFile(normal) ? engine_->platformOpenFile(normal) : nullptr;
    for (const RefPtr<ArchiveLoader>& archive : archives_) {
        const ArchiveToc* toc = archive->getToc();
        if (toc && toc->contains(normal))
            return archive->openEntry(normal, checkDigests_);
    }
    if (engine_)
        engine_->debugPrint("Unable to find file in archive: %s\n", normal.c_str());
    return nullptr;
}

Reader* ResourceManager::openReader(const std::string& name)
{
    RandomAccessInputStream* stream = openStream(name);
    return stream ? new InputStreamReader(stream) : nullptr;
}

Reader* ResourceManager::openFileReader(const std::string& name)
{
    // The name is passed through without normalisation or the data-path check.
    RandomAccessInputStream* stream = engine_ ? engine_->platformOpenFile(name) : nullptr;
    return stream ? new InputStreamReader(stream) : nullptr;
}

} // namespace engine
