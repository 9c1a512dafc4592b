/*
 * Appends the game's report lines to a file, taking its saves from the store's commits. The
 * constructor reads each mode's saved game from the home directory as the baseline and registers
 * itself as the commit observer. committing reads every mode inside the open transaction and
 * writes a numbered SAVING line for each mode whose progress differs from the last one reported.
 * committed then takes those games as reported and writes SAVED with the same number. One mutex
 * orders these lines with the phase and RESUMED lines.
 */
#include "tests/player/SaveReports.h"

#include <cerrno>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace player {

namespace {

// The game's own store as a key tree: what its connection sees, the writes
// of the transaction under way included.
class GameStoreTree : public StoreTree {
public:
    // Answers through the store's own connection, so a read made during committing sees the
    // transaction's uncommitted writes; any result other than Found::YES reads as absent.
    explicit GameStoreTree(dxdriver::RegistryStore& store) : store_(store) {}

    std::optional<int64_t> child(int64_t parent, const std::string& name) override
    {
        int64_t id = 0;
        if (store_.findChild(parent, name, id) != dxdriver::RegistryStore::Found::YES)
            return std::nullopt;
        return id;
    }
    std::optional<std::string> text(int64_t key, const std::string& name) override
    {
        dxdriver::RegistryStore::Value value;
        if (store_.readValue(key, name, value) != dxdriver::RegistryStore::Found::YES)
            return std::nullopt;
        return textOf(value.type, std::string(value.data.begin(), value.data.end()));
    }
    std::optional<uint32_t> number(int64_t key, const std::string& name) override
    {
        dxdriver::RegistryStore::Value value;
        if (store_.readValue(key, name, value) != dxdriver::RegistryStore::Found::YES)
            return std::nullopt;
        return numberOf(value.type, std::string(value.data.begin(), value.data.end()));
    }

private:
    dxdriver::RegistryStore& store_;
};

} // namespace

SaveReports::SaveReports(const std::string& file, const std::string& home, const std::string& gameKey,
                         const std::string& player, std::chrono::milliseconds hold)
    : gameKey_(gameKey), player_(player), hold_(hold)
{
    // Read before the game opens the store: the first save is a commit that leaves a mode's game
    // other than this one.
    for (const char* mode : kModes)
        reported_[mode] = StoreReader::readFromHome(home, gameKey, player, mode);
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the report file " + file);
    dxdriver::RegistryStore::setCommitObserver(this);
}

SaveReports::~SaveReports()
{
    dxdriver::RegistryStore::setCommitObserver(nullptr);
    ::close(fd_);
}

void SaveReports::write(const std::string& line)
{
    // One write a line: the reader never sees half of one.
    const std::string text = line + "\n";
    // Loops until the whole line is out: an interrupted write is retried, while an error or a
    // zero-byte write abandons the rest of the line.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

void SaveReports::setPhase(RunPhase::Kind phase)
{
    std::lock_guard<std::mutex> guard(lock_);
    // Only a change is written, but the first call writes even when the phase is Other.
    if (phaseWritten_ && phase == phase_)
        return;
    phase_ = phase;
    phaseWritten_ = true;
    write(std::string("PHASE ") + RunPhase::name(phase));
}

void SaveReports::resumed()
{
    std::lock_guard<std::mutex> guard(lock_);
    write("RESUMED");
}

void SaveReports::committing(dxdriver::RegistryStore& store)
{
    std::lock_guard<std::mutex> guard(lock_);
    committing_.clear();
    if (userStore_.empty()) {
        std::string error;
        // The user store's path is looked up once, at the first commit, and its error text is not
        // read; commits to any other store are not saves.
        userStore_ = dxdriver::RegistryStore::databasePath(dxdriver::RegistryStore::ROOT_USER, error);
    }
    if (store.path() != userStore_)
        return;
    GameStoreTree tree(store);
    for (const char* mode : kModes) {
        const StoreReader::SavedGame game = StoreReader::readFrom(tree, gameKey_, player_, mode);
        if (!reported_[mode].sameProgress(game))
            committing_.emplace_back(mode, game);
    }
    if (committing_.empty())
        return;
    // The number rises only for a commit that changed a game; if both modes changed after save 2,
    // both lines read SAVING 3.
    ++sequence_;
    for (const auto& [mode, game] : committing_)
        write("SAVING " + std::to_string(sequence_) + " " + mode + " " + game.toText());
    // The transaction stands open, its writes made: a kill now finds the
    // store holding the save before this one.
    std::this_thread::sleep_for(hold_);
}

void SaveReports::committed(dxdriver::RegistryStore& store)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (committing_.empty() || store.path() != userStore_)
        return;
    for (const auto& [mode, game] : committing_)
        reported_[mode] = game;
    committing_.clear();
    write("SAVED " + std::to_string(sequence_));
    // Committed and reported: a kill now finds this save.
    std::this_thread::sleep_for(hold_);
    // Writing the phase again after the second hold ends the save window for the reader, which
    // treats the phase as a save until a PHASE line arrives.
    write(std::string("PHASE ") + RunPhase::name(phase_));
}

} // namespace player
