#include "source/game/app/CreateVornhelmApp.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistKey.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSetStack.h"
#include "source/data/ILoadingThread.h"
#include "source/data/IVornhelmDataSet.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmLoader.h"
#include "source/game/app/VornhelmApp.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

bool g_archiveMounted = false;

// The user's store root of the engine.
constexpr int kUserStoreRoot = 1;

void mountGameArchive(engine::Engine* engine)
{
    engine->setFilesOnly(true);
    g_archiveMounted = false;
    if (!engine->fileExists(kGameArchiveName))
        return;
    engine->log("FOUND %s, USING ARCHIVE\n", kGameArchiveName);
    engine->setFilesOnly(false);
    g_archiveMounted = engine->addArchive(kGameArchiveName);
    if (!g_archiveMounted)
        engine::fatalError("The game archive %s cannot be read.", kGameArchiveName);
}

// Loads the base dataset list and pushes it; fatal on a load error.
void loadBaseData()
{
    getDataSetStack();  // the root set first
    RefPtr<ILoadingThread> loader = createDataSetLoader("baseset");
    if (!loader)
        engine::fatalError("The dataset list \"baseset\" is missing from config/datasets.xml.");
    loader->start(VornhelmLoader::kPriorityNormal);
    for (;;) {
        // The error text names files and may hold anything: never a format.
        const std::string error = loader->errorText();
        if (!error.empty())
            engine::fatalError("%s", error.c_str());
        if (loader->isDone())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kBaseLoadPollMs));
    }
    RefPtr<IVornhelmDataSet> set(loader->takeDataSet());
    if (!set)
        engine::fatalError("The dataset list \"baseset\" gave no data.");
    set->push();
}

// The key of the game in the user's store. A store whose file cannot be used
// (damaged by a crash or a failing disk, or no store at all) would stop every
// start from now on: it is set aside whole under a kept name beside it, a new
// store is started, and the player is told where the old file is kept. A
// store that opens on the second try (another program held it locked a
// moment) is used as it is.
engine::PersistKey* openGameKey(engine::Engine* engine, const VornhelmAppClass& appClass)
{
    const std::string path = appClass.vendorName + "\\" + appClass.gameKey;
    if (engine::PersistKey* key = engine->openRootKey(kUserStoreRoot, path))
        return key;
    std::string storeFile;
    std::string keptFile;
    std::string error;
    switch (engine->keepUnusableStore(kUserStoreRoot, storeFile, keptFile, error)) {
    case engine::StoreKeeping::NOT_KEPT:
        engine->log("The saved-data store was not set aside: %s\n", error.c_str());
        return nullptr;
    case engine::StoreKeeping::OPENS:
        engine->log("The saved-data store %s opened on the second try; the game goes on with it\n", storeFile.c_str());
        return engine->openRootKey(kUserStoreRoot, path);
    case engine::StoreKeeping::KEPT:
        break;
    }
    engine::PersistKey* key = engine->openRootKey(kUserStoreRoot, path);
    if (!key) {
        engine->log("The saved-data store %s could not be used; it is kept as %s, but no new store could be "
                    "started\n",
                    storeFile.c_str(), keptFile.c_str());
        return nullptr;
    }
    engine->log("The saved-data store %s could not be used; it is kept as %s and a new store was started\n",
                storeFile.c_str(), keptFile.c_str());
    engine->showMessageBox(appClass.gameTitle,
                           "The saved games and settings of " + appClass.gameTitle +
                               " could not be read: the file holding them is damaged. The game starts anew.\n\n"
                               "The damaged file is kept as\n" + keptFile);
    return key;
}

} // namespace

bool isGameArchiveMounted()
{
    return g_archiveMounted;
}

void forgetGameArchive()
{
    g_archiveMounted = false;
}

VornhelmApp* createVornhelmApp()
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return nullptr;
    mountGameArchive(engine);
    loadBaseData();

    VornhelmAppClass* appClass = findDataItemAs<VornhelmAppClass>(VornhelmApp::kClassName);
    if (!appClass)
        return nullptr;
    RefPtr<engine::PersistKey> key(openGameKey(engine, *appClass));
    if (!key) {
        engine::fatalError("The settings of %s cannot be opened (Software\\%s\\%s).", appClass->gameTitle.c_str(),
                           appClass->vendorName.c_str(), appClass->gameKey.c_str());
    }
    setPersistRoot(VornhelmApp::kPersistRoot, key.get());
    return restorePersistedAs<VornhelmApp>(VornhelmApp::kInstanceId, VornhelmApp::kClassName);
}
