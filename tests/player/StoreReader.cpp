#include "tests/player/StoreReader.h"

#include "dxdriver/RegistryStore.h"
#include "engine/PersistKeyName.h"
#include "tests/player/StoreFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tuple>

namespace player {

namespace {

std::string homeStorePath(const std::string& home)
{
    return (std::filesystem::path(home) / "store-user.sqlite").string();
}

// The file of the user's store the process uses.
std::string userStorePath(std::string& error)
{
    // Callers treat an empty path as failure, with error saying why.
    return dxdriver::RegistryStore::databasePath(dxdriver::RegistryStore::ROOT_USER, error);
}

// Three outcomes: no file gives an empty SavedGame (present false, unreadable empty), a file that
// will not open gives one with only unreadable set, and an open file is read through readFrom.
StoreReader::SavedGame readFile(const std::string& path, const std::string& gameKey, const std::string& player,
                                const std::string& modeId)
{
    // No file yet: no game was ever stored.
    if (!std::filesystem::exists(path))
        return StoreReader::SavedGame();
    StoreFile file(path);
    if (!file.isOpen()) {
        StoreReader::SavedGame saved;
        saved.unreadable = file.error();
        return saved;
    }
    return StoreReader::readFrom(file, gameKey, player, modeId);
}

// Replaces space, '%', newline and '=' with "%XX" in upper-case hex, so each toText field stays
// one whitespace-free word; for example "ch 1" becomes "ch%201".
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '%' || c == '\n' || c == '=') {
            char code[4];
            // Four bytes hold the '%', the two hex digits and the terminating NUL.
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Decodes only a '%' followed by at least two characters; a '%' among the last two characters is
// copied as it stands.
std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// std::tie compares the listed members pairwise, leaving out heroModeUnlocked and unreadable.
bool StoreReader::SavedGame::sameProgress(const SavedGame& other) const
{
    return std::tie(present, score, continues, stars, chapter, chapterKey, currentLevel, continuing) ==
           std::tie(other.present, other.score, other.continues, other.stars, other.chapter, other.chapterKey,
                    other.currentLevel, other.continuing);
}

std::string StoreReader::SavedGame::toText() const
{
    std::ostringstream out;
    // Bools stream as 0 or 1, so fromText's atoi reads them back; a readable game gives exactly
    // nine words.
    out << "present=" << present << " continuing=" << continuing << " score=" << score << " continues=" << continues
        << " stars=" << stars << " chapter=" << escaped(chapter) << " chapterkey=" << escaped(chapterKey)
        << " level=" << escaped(currentLevel) << " hero=" << heroModeUnlocked;
    // unreadable is written only when set, making a tenth word.
    if (!unreadable.empty())
        out << " unreadable=" << escaped(unreadable);
    return out.str();
}

// Each word is split at its first '=', the value is unescaped and also parsed with atoi (text that
// is not a number reads as 0). A word without '=' or with an unknown name rejects the whole line.
std::optional<StoreReader::SavedGame> StoreReader::SavedGame::fromText(const std::string& text)
{
    SavedGame saved;
    std::istringstream in(text);
    std::string word;
    int fields = 0;
    while (in >> word) {
        const std::size_t equals = word.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string name = word.substr(0, equals);
        const std::string value = unescaped(word.substr(equals + 1));
        const int number = std::atoi(value.c_str());
        if (name == "present")
            saved.present = number != 0;
        else if (name == "continuing")
            saved.continuing = number != 0;
        else if (name == "score")
            saved.score = number;
        else if (name == "continues")
            saved.continues = number;
        else if (name == "stars")
            saved.stars = number;
        else if (name == "chapter")
            saved.chapter = value;
        else if (name == "chapterkey")
            saved.chapterKey = value;
        else if (name == "level")
            saved.currentLevel = value;
        else if (name == "hero")
            saved.heroModeUnlocked = number != 0;
        else if (name == "unreadable")
            saved.unreadable = value;
        else
            return std::nullopt;
        ++fields;
    }
    // Fewer than nine recognised words is rejected; nine or ten, as toText writes them, are
    // accepted.
    if (fields < 9)
        return std::nullopt;
    return saved;
}

std::string StoreReader::playerPath(const std::string& gameKey, const std::string& player)
{
    return gameKey + "\\users\\" + PersistKeyName::encode(player);
}

// The hero unlock and continuing flags are read even when there is no current game. The game
// counts as present only when its currentgame key has a non-empty classname. Missing numbers
// default to 0, except continues, which defaults to 1.
StoreReader::SavedGame StoreReader::readFrom(StoreTree& tree, const std::string& gameKey, const std::string& player,
                                             const std::string& modeId)
{
    SavedGame saved;
    const std::string playerKey = "Software\\" + playerPath(gameKey, player);
    if (std::optional<int64_t> data = tree.key(playerKey + "\\vornhelmuserdata:data"))
        saved.heroModeUnlocked = tree.number(*data, "heromodeunlocked").value_or(0) != 0;
    const std::string modeKey = playerKey + "\\gamemode:" + modeId;
    if (std::optional<int64_t> mode = tree.key(modeKey))
        saved.continuing = tree.number(*mode, "continuing").value_or(0) != 0;
    const std::optional<int64_t> game = tree.key(modeKey + "\\vornhelmgamemgr:currentgame");
    // Returning here keeps present false and leaves the progress fields at their defaults, but
    // heroModeUnlocked and continuing as already read.
    if (!game || tree.text(*game, "classname").value_or("").empty())
        return saved;
    saved.present = true;
    saved.score = static_cast<int>(tree.number(*game, "score").value_or(0));
    saved.continues = static_cast<int>(tree.number(*game, "continues").value_or(1));
    saved.stars = static_cast<int>(tree.number(*game, "glimmerockstars").value_or(0));
    saved.chapter = tree.text(*game, "currentchapter").value_or("");
    saved.chapterKey = tree.text(*game, "chapterpersistname").value_or("");
    // The level sits in a child of the game key named by chapterpersistname, so without that name
    // there is no level to read.
    if (!saved.chapterKey.empty())
        if (std::optional<int64_t> chapter = tree.child(*game, saved.chapterKey))
            saved.currentLevel = tree.text(*chapter, "currentlevel").value_or("");
    return saved;
}

// Unlike readFile, a store path that cannot be found is reported through unreadable instead of as
// an absent game.
StoreReader::SavedGame StoreReader::read(const std::string& gameKey, const std::string& player,
                                         const std::string& modeId)
{
    std::string error;
    const std::string path = userStorePath(error);
    if (path.empty()) {
        SavedGame saved;
        saved.unreadable = "no store file: " + error;
        return saved;
    }
    return readFile(path, gameKey, player, modeId);
}

StoreReader::SavedGame StoreReader::readFromHome(const std::string& home, const std::string& gameKey,
                                                 const std::string& player, const std::string& modeId)
{
    return readFile(homeStorePath(home), gameKey, player, modeId);
}

// The table's key name is read from the app's restore key (untimed or timed), then the table is
// read below that name. Any key or name missing gives an empty table with kept 0.
StoreReader::HighScores StoreReader::highScores(const std::string& gameKey, bool untimed)
{
    HighScores table;
    std::string error;
    const std::string path = userStorePath(error);
    if (path.empty())
        return table;
    StoreFile file(path);
    const std::string game = "Software\\" + gameKey;
    std::optional<int64_t> app = file.key(game + "\\vornhelmapp:__rootapprestore");
    if (!app)
        return table;
    const std::string name =
        file.text(*app, untimed ? "untimedhighscoresrestore" : "timedhighscoresrestore").value_or("");
    if (name.empty())
        return table;
    std::optional<int64_t> key = file.key(game + "\\" + name);
    if (!key)
        return table;
    table.kept = static_cast<int>(file.number(*key, "count").value_or(0));
    // Rows are looked up at indexes 0 to count-1; an index without a user text is skipped, so rows
    // may be fewer than kept. A missing score reads as 0.
    for (int i = 0; i < table.kept; ++i) {
        const std::optional<std::string> user = file.text(*key, "user:" + std::to_string(i));
        if (user)
            table.rows.emplace_back(static_cast<int>(file.number(*key, "score:" + std::to_string(i)).value_or(0)),
                                    *user);
    }
    return table;
}

namespace {

// Needs a non-empty rows vector, because front() is read first; takes and text check for empty
// rows before calling.
int lowestOf(const std::vector<std::pair<int, std::string>>& rows)
{
    int lowest = rows.front().first;
    for (const auto& row : rows)
        lowest = std::min(lowest, row.first);
    return lowest;
}

} // namespace

bool StoreReader::HighScores::takes(int score) const
{
    // For example, with rows scoring 1000 and 2500, a score of 1000 is taken and 999 is not; with
    // no rows, any score is taken when kept is above 0.
    return rows.empty() ? kept > 0 : score >= lowestOf(rows);
}

std::string StoreReader::HighScores::text() const
{
    if (rows.empty())
        return "no row of " + std::to_string(kept);
    return "its lowest row " + std::to_string(lowestOf(rows)) + " of " + std::to_string(kept);
}

std::vector<int> StoreReader::highScoresOf(const std::string& gameKey, const std::string& player, bool untimed)
{
    std::vector<int> scores;
    // Player names compare exactly, and the scores keep the table's row order.
    for (const auto& [score, user] : highScores(gameKey, untimed).rows)
        if (user == player)
            scores.push_back(score);
    return scores;
}

} // namespace player
