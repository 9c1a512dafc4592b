/*
 * Keeps one maker slot per table word behind a mutex: fill sets a slot, requireEveryMaker checks
 * that no slot is empty, and make looks up an entry's word and calls its maker. Words map to slots
 * by their position in kWords, found by a linear search.
 */
#include "source/data/RewardActionWords.h"

#include "engine/FatalError.h"
#include "source/data/CellRewardActionClass.h"

#include <cstddef>
#include <mutex>
#include <utility>

namespace {

struct Slots {
    std::mutex lock;
    std::array<RewardActionWords::Maker, RewardActionWords::kWords.size()> makers;
};

Slots& slots()
{
    // Built on first use, so fill works no matter when it is first called.
    static Slots instance;
    return instance;
}

// The word's place in the table; the table's size for another word.
std::size_t indexOf(const std::string& word)
{
    std::size_t at = 0;
    // Example: "star" gives 3, while "stars" runs past all five words and gives 5.
    while (at < RewardActionWords::kWords.size() && word != RewardActionWords::kWords[at])
        ++at;
    return at;
}

} // namespace

bool RewardActionWords::isWord(const std::string& word)
{
    return indexOf(word) < kWords.size();
}

RewardActionWords::Maker RewardActionWords::fill(const std::string& word, Maker maker)
{
    const std::size_t at = indexOf(word);
    if (at == kWords.size())
        engine::fatalError("REWARD ACTION MAKER FOR \"%s\", WHICH IS NO REWARD ACTION WORD", word.c_str());
    Slots& s = slots();
    std::lock_guard<std::mutex> lock(s.lock);
    return std::exchange(s.makers[at], std::move(maker));
}

void RewardActionWords::requireEveryMaker(const char* registration)
{
    Slots& s = slots();
    std::size_t missing = kWords.size();
    {
        std::lock_guard<std::mutex> lock(s.lock);
        // Stops at the first empty slot; the fatal error is raised only after the lock has been
        // let go.
        for (std::size_t at = 0; at < kWords.size() && missing == kWords.size(); ++at)
            if (!s.makers[at])
                missing = at;
    }
    if (missing < kWords.size())
        engine::fatalError("REWARD ACTION \"%s\" HAS NO MAKER (%s)", kWords[missing], registration);
}

RefPtr<engine::Object> RewardActionWords::make(const CellRewardActionClass& entry)
{
    const std::size_t at = indexOf(entry.action);
    if (at == kWords.size())
        return nullptr;
    Maker maker;
    {
        Slots& s = slots();
        std::lock_guard<std::mutex> lock(s.lock);
        // The maker is copied under the lock and called outside it, so a maker may itself call
        // fill or make without blocking on the same mutex.
        maker = s.makers[at];
    }
    return maker ? RefPtr<engine::Object>(maker(entry)) : nullptr;
}
