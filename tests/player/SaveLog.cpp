/*
 * Reads the game's report stream line by line and keeps, per game mode, the last save whose commit
 * was reported and the one begun but not yet committed. A PHASE line sets the phase, a SAVING line
 * opens a save and makes phase() give Save until the next PHASE line, and SAVED promotes the
 * pending save with its number. verdict checks the store file against a mode's last and pending
 * saves; held seeds a mode with what the file held as the game started.
 */
#include "tests/player/SaveLog.h"

#include <sstream>

namespace player {

void SaveLog::held(const std::string& mode, const StoreReader::SavedGame& game)
{
    Saves& saves = byMode_[mode];
    saves.last = game;
    saves.lastNumber = 0;
    saves.underWay.reset();
}

void SaveLog::feed(const std::string& text)
{
    partial_ += text;
    std::size_t end;
    // Only whole lines are parsed; a tail without a newline waits in partial_ for the next feed.
    while ((end = partial_.find('\n')) != std::string::npos) {
        line(partial_.substr(0, end));
        partial_.erase(0, end + 1);
    }
}

void SaveLog::line(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    in >> word;
    if (word == "PHASE") {
        std::string name;
        in >> name;
        const std::optional<RunPhase::Kind> kind = RunPhase::fromName(name);
        if (!kind) {
            badLine_ = text;
            return;
        }
        phase_ = *kind;
        inSave_ = false;
    } else if (word == "SAVING") {
        int number = 0;
        std::string mode;
        in >> number >> mode;
        std::string rest;
        std::getline(in, rest);
        const std::optional<StoreReader::SavedGame> game = StoreReader::SavedGame::fromText(rest);
        if (!game || mode.empty()) {
            badLine_ = text;
            return;
        }
        Saves& saves = byMode_[mode];
        saves.underWay = game;
        saves.underWayNumber = number;
        inSave_ = true;
    } else if (word == "SAVED") {
        int number = 0;
        in >> number;
        // Every mode whose pending save has this number takes it as its last; saves_ counts each
        // SAVED line, matched or not.
        for (auto& [mode, saves] : byMode_)
            if (saves.underWay && saves.underWayNumber == number) {
                saves.last = saves.underWay;
                saves.lastNumber = number;
                saves.underWay.reset();
            }
        ++saves_;
    } else if (word == "RESUMED") {
        resumed_ = true;
    } else {
        badLine_ = text;
    }
}

RunPhase::Kind SaveLog::phase() const
{
    return inSave_ ? RunPhase::Kind::Save : phase_;
}

std::optional<std::string> SaveLog::verdict(const std::string& mode, const StoreReader::SavedGame& file) const
{
    if (!file.unreadable.empty())
        return "the store file cannot be read: " + file.unreadable;
    const auto found = byMode_.find(mode);
    const StoreReader::SavedGame none;
    const Saves* saves = found == byMode_.end() ? nullptr : &found->second;
    // With no save known for the mode, the file is compared with a default SavedGame.
    const StoreReader::SavedGame& last = saves && saves->last ? *saves->last : none;
    if (file.sameProgress(last))
        return std::nullopt;
    if (saves && saves->underWay && file.sameProgress(*saves->underWay))
        return std::nullopt;
    const std::string lastName = saves && saves->lastNumber > 0 ? "the last save reported (" +
                                                                       std::to_string(saves->lastNumber) + ")"
                                                                 : std::string("what it held as the game started");
    std::string text = "the store file holds the " + mode + " game {" + file.toText() + "}, not " + lastName + " {" +
                       last.toText() + "}";
    if (saves && saves->underWay)
        text += " nor the save under way (" + std::to_string(saves->underWayNumber) + ") {" +
                saves->underWay->toText() + "}";
    return text;
}

} // namespace player
