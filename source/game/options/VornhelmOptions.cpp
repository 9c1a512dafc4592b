/*
 * Loads and saves the game's settings under one store key named from the vendor and game names.
 * The constructor opens that key, or leaves it null when the names are rejected or it cannot be
 * opened; load then falls back to defaults and save reports failure. load clamps the numbers and
 * makes a new uid when none is stored. Versions are kept as floats and stored as fixed six-decimal
 * text.
 */
#include "source/game/options/VornhelmOptions.h"

#include "engine/Engine.h"
#include "source/data/VornhelmAppClass.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kFullScreen = "FullScreen";
constexpr const char* kMusic = "MusicEnabled";
constexpr const char* kSound = "SoundEnabled";
constexpr const char* kCustomCursor = "UseCustomCursor";
constexpr const char* kTimerText = "showtimertext";
constexpr const char* kMouseSpeed = "MouseSpeed";
constexpr const char* kDetail = "GameDetail";
constexpr const char* kCrashNoDump = "CrashNoDmpMsg";
constexpr const char* kCrashDump = "CrashDmpMsg";
constexpr const char* kLastVersion = "lastversion";
constexpr const char* kUid = "uid";
constexpr const char* kDefaultVersion = "0.1";

std::string newUidText()
{
    char text[24];
    // A 64-bit id has at most 16 hex digits, so the 24-byte buffer always fits it and the
    // terminator.
    std::snprintf(text, sizeof text, "%" PRIx64, engine::getEngine()->newUid());
    return text;
}

} // namespace

VornhelmOptions::VornhelmOptions(const std::string& vendorName, const std::string& gameKey)
{
    engine::Engine* engine = engine::getEngine();
    if (!VornhelmAppClass::isSafeStoreName(vendorName) || !VornhelmAppClass::isSafeStoreName(gameKey)) {
        engine->debugPrint("OPTIONS: \"%s\" AND \"%s\" CANNOT NAME THE STORE KEY\n", vendorName.c_str(), gameKey.c_str());
        return;
    }
    // Joined with a backslash, as in "vendor\game".
    key_ = RefPtr<engine::PersistKey>(engine->openRootKey(1, vendorName + "\\" + gameKey));
    if (!key_)
        engine->debugPrint("OPTIONS: COULD NOT OPEN THE STORE KEY \"%s\\%s\"\n", vendorName.c_str(), gameKey.c_str());
}

VornhelmOptions::~VornhelmOptions() = default;

void VornhelmOptions::load()
{
    engine::PersistKey* key = key_.get();
    auto readBool = [key](const char* name, bool def) { return key ? key->getInt(name, def ? 1 : 0) != 0 : def; };
    auto readInt = [key](const char* name, int def) {
        // The stored unsigned value is cast to int32_t; a value above INT32_MAX turns negative and
        // is then clamped to 0.
        return key ? static_cast<int32_t>(key->getInt(name, static_cast<uint32_t>(def))) : def;
    };
    auto readString = [key](const char* name, const std::string& def) {
        return key ? key->getString(name, def) : def;
    };

    fullScreen_ = readBool(kFullScreen, true);
    musicOn_ = readBool(kMusic, true);
    soundOn_ = readBool(kSound, true);
    customCursor_ = readBool(kCustomCursor, false);
    timerText_ = readBool(kTimerText, false);
    // Each number is clamped into its range, so a hand-edited store cannot give an out-of-range
    // index; for example a detail of -4 becomes 0.
    mouseSpeed_ = std::clamp(readInt(kMouseSpeed, 1), 0, kMaxMouseSpeed);
    detail_ = std::clamp(readInt(kDetail, kMaxDetail), 0, kMaxDetail);
    crashNoDumpMessage_ = readString(kCrashNoDump, "");
    // The dump message defaults to the no-dump message when it is not stored.
    crashDumpMessage_ = readString(kCrashDump, crashNoDumpMessage_);
    lastVersion_ = parseVersion(readString(kLastVersion, kDefaultVersion));
    uid_ = readString(kUid, "");
    // An emptied id counts as missing: the installation keeps one at all times.
    if (uid_.empty())
        uid_ = newUidText();
}

bool VornhelmOptions::save()
{
    if (!key_) {
        engine::getEngine()->debugPrint("OPTIONS: NOT SAVED, NO STORE KEY\n");
        return false;
    }
    engine::PersistKey* key = key_.get();
    bool ok = true;
    // Each setter runs before ok is tested, so one failed write does not skip the rest, and ok
    // ends false if any failed.
    ok = key->setInt(kTimerText, timerText_ ? 1 : 0) && ok;
    ok = key->setInt(kCustomCursor, customCursor_ ? 1 : 0) && ok;
    ok = key->setInt(kFullScreen, fullScreen_ ? 1 : 0) && ok;
    ok = key->setInt(kMusic, musicOn_ ? 1 : 0) && ok;
    ok = key->setInt(kSound, soundOn_ ? 1 : 0) && ok;
    ok = key->setInt(kMouseSpeed, static_cast<uint32_t>(mouseSpeed_)) && ok;
    ok = key->setInt(kDetail, static_cast<uint32_t>(detail_)) && ok;
    ok = key->setString(kLastVersion, formatVersion(lastVersion_)) && ok;
    ok = key->setString(kUid, uid_) && ok;
    if (!ok)
        engine::getEngine()->debugPrint("OPTIONS: COULD NOT SAVE EVERY OPTION\n");
    return ok;
}

float VornhelmOptions::getMouseSpeedFactor() const
{
    static constexpr float kFactors[kMaxMouseSpeed + 1] = {0.8f, 1.0f, 1.15f, 1.3f};
    // Negative speeds use the first factor; larger ones are capped at kMaxMouseSpeed, so the index
    // stays inside the table.
    if (mouseSpeed_ < 0)
        return kFactors[0];
    return kFactors[std::min(mouseSpeed_, kMaxMouseSpeed)];
}

float VornhelmOptions::parseVersion(const std::string& text)
{
    std::size_t start = 0;
    // std::from_chars accepts neither leading spaces nor a '+', so both are skipped first; for
    // example "  +1.25" parses as 1.25.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start;
    float value = 0.0f;
    const char* first = text.data() + start;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    // Text that does not start with a number, such as "abc", gives 0.0.
    if (result.ec != std::errc())
        return 0.0f;
    return value;
}

std::string VornhelmOptions::formatVersion(float version)
{
    char text[64];
    // Six fixed decimals, so 0.1f is written as "0.100000" and read back by parseVersion.
    const auto result = std::to_chars(text, text + sizeof text, version, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(text, result.ptr);
}
