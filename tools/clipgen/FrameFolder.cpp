/*
 * Loads a folder's numbered frames. It first scans the names: PNG files not starting with an
 * underscore must end in digits after one shared prefix, and their numbers must be distinct. A map
 * keyed by number puts them in ascending order. Each frame is then loaded, gets its alpha from a
 * matching "_" mask file when one exists, and must match the first frame's size.
 */
#include "tools/clipgen/FrameFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace tools {

namespace {

// Takes a mask's alpha channel, or its grey level when it has no transparency
// (for colour masks the luminance, with libpng's default weights).
void applyMask(PngImage& image, const PngImage& mask, const std::string& maskName)
{
    // A larger mask is allowed; only its top-left, frame-sized part is read.
    if (mask.width() < image.width() || mask.height() < image.height())
        throw std::runtime_error("mask " + maskName + " is smaller than its frame");
    // The mask is read as four bytes per pixel. Any alpha byte below 255 makes the alpha channel
    // the source; otherwise the grey level is used.
    bool hasAlpha = false;
    for (size_t i = 3; i < mask.bytes().size() && !hasAlpha; i += 4)
        hasAlpha = mask.bytes()[i] != 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* m = mask.pixel(x, y);
            // The weights add up to 32768 = 1 << 15, so the +16384 rounds the result and white 255
            // stays 255.
            image.pixel(x, y)[3] =
                hasAlpha ? m[3] : static_cast<uint8_t>((6968 * m[0] + 23434 * m[1] + 2366 * m[2] + 16384) >> 15);
        }
}

} // namespace

std::vector<FrameFolder::Frame> FrameFolder::load(const std::string& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        throw std::runtime_error("cannot read folder " + folder + ": " + error.message());

    std::string prefix;
    bool havePrefix = false;
    std::map<unsigned long, std::string> numbered;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        // Skips directories, names too short to hold a character plus ".png", and underscore
        // names, which are masks.
        if (!entry.is_regular_file() || name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0 ||
            name[0] == '_')
            continue;
        std::string stem = name.substr(0, name.size() - 4);
        size_t digits = stem.size();
        // Walks back over the trailing digits: "walk012.png" gives prefix "walk" and number 12.
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1])))
            --digits;
        // More than nine digits are refused, so stoul always fits.
        if (digits == stem.size() || stem.size() - digits > 9)
            throw std::runtime_error("frame " + name + " in " + folder + " does not end in a number");
        std::string thisPrefix = stem.substr(0, digits);
        // The lowest-numbered name so far is only used to name a clashing file in the message.
        if (havePrefix && thisPrefix != prefix)
            throw std::runtime_error("frames " + numbered.begin()->second + " and " + name +
                                     " have different name prefixes");
        prefix = thisPrefix;
        havePrefix = true;
        unsigned long number = std::stoul(stem.substr(digits));
        // "walk01.png" and "walk1.png" share the number 1 and are rejected.
        if (!numbered.emplace(number, name).second)
            throw std::runtime_error("frames " + numbered[number] + " and " + name +
                                     " have the same number");
    }
    if (numbered.empty())
        throw std::runtime_error("no numbered PNG frames in " + folder);

    std::vector<Frame> frames;
    for (const auto& [number, name] : numbered) {
        Frame frame{name, PngImage::load(folder + "/" + name)};
        std::string maskName = folder + "/_" + name;
        if (std::filesystem::exists(maskName))
            applyMask(frame.image, PngImage::load(maskName), maskName);
        // Every frame is compared with the first one in number order, which also names the
        // expected size in the message.
        if (!frames.empty() && (frame.image.width() != frames[0].image.width() ||
                                frame.image.height() != frames[0].image.height()))
            throw std::runtime_error("frame " + name + " is " + std::to_string(frame.image.width()) +
                                     "x" + std::to_string(frame.image.height()) + ", not " +
                                     std::to_string(frames[0].image.width()) + "x" +
                                     std::to_string(frames[0].image.height()) + " as " +
                                     frames[0].fileName);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace tools
