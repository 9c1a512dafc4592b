#include "tests/player/StoreReader.h"

#include "dxdriver/RegistryKey.h"
#include "dxdriver/RegistryStore.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/PersistKeyName.h"

#include <filesystem>

namespace player {

namespace {

RefPtr<engine::PersistKey> openStoreKey(const std::string& path)
{
    return RefPtr<engine::PersistKey>(dxdriver::openRegistryRootKey(dxdriver::RegistryStore::ROOT_USER, path));
}

void useHomeStore(const std::string& home)
{
    std::filesystem::create_directories(home);
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER,
                                             (std::filesystem::path(home) / "store-user.sqlite").string());
}

void leaveHomeStore()
{
    dxdriver::RegistryStore::closeAll();
    dxdriver::RegistryStore::setDatabasePath(dxdriver::RegistryStore::ROOT_USER, "");
}

} // namespace

std::string StoreReader::playerPath(const std::string& gameKey, const std::string& player)
{
    return gameKey + "\\users\\" + PersistKeyName::encode(player);
}

StoreReader::SavedGame StoreReader::read(const std::string& gameKey, const std::string& player,
                                         const std::string& modeId)
{
    SavedGame saved;
    const std::string playerKey = playerPath(gameKey, player);
    if (RefPtr<engine::PersistKey> data = openStoreKey(playerKey + "\\vornhelmuserdata:data"))
        saved.heroModeUnlocked = data->getInt("heromodeunlocked", 0) != 0;
    const std::string modeKey = playerKey + "\\gamemode:" + modeId;
    if (RefPtr<engine::PersistKey> mode = openStoreKey(modeKey))
        saved.continuing = mode->getInt("continuing", 0) != 0;
    const std::string gamePath = modeKey + "\\vornhelmgamemgr:currentgame";
    RefPtr<engine::PersistKey> game = openStoreKey(gamePath);
    if (!game || game->getString("classname", "").empty())
        return saved;
    saved.present = true;
    saved.score = static_cast<int>(game->getInt("score", 0));
    saved.continues = static_cast<int>(game->getInt("continues", 1));
    saved.stars = static_cast<int>(game->getInt("glimmerockstars", 0));
    saved.chapter = game->getString("currentchapter", "");
    saved.chapterKey = game->getString("chapterpersistname", "");
    if (!saved.chapterKey.empty())
        if (RefPtr<engine::PersistKey> chapter = openStoreKey(gamePath + "\\" + saved.chapterKey))
            saved.currentLevel = chapter->getString("currentlevel", "");
    return saved;
}

StoreReader::SavedGame StoreReader::readFromHome(const std::string& home, const std::string& gameKey,
                                                 const std::string& player, const std::string& modeId)
{
    useHomeStore(home);
    SavedGame saved = read(gameKey, player, modeId);
    leaveHomeStore();
    return saved;
}

std::vector<int> StoreReader::highScoresOf(const std::string& gameKey, const std::string& player, bool untimed)
{
    std::vector<int> scores;
    RefPtr<engine::PersistKey> app = openStoreKey(gameKey + "\\vornhelmapp:__rootapprestore");
    if (!app)
        return scores;
    const std::string table = app->getString(untimed ? "untimedhighscoresrestore" : "timedhighscoresrestore", "");
    if (table.empty())
        return scores;
    RefPtr<engine::PersistKey> key = openStoreKey(gameKey + "\\" + table);
    if (!key)
        return scores;
    const int count = static_cast<int>(key->getInt("count", 0));
    for (int i = 0; i < count; ++i)
        if (key->getString("user:" + std::to_string(i), "") == player)
            scores.push_back(static_cast<int>(key->getInt("score:" + std::to_string(i), 0)));
    return scores;
}

} // namespace player
