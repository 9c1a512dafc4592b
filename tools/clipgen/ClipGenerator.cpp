/*
 * Runs one clip generation: run checks the options, gathers the frames from a folder or from the
 * demo renderer, resolves each sequence against the frame count, encodes every frame through
 * TheoraPacketWriter, writes or deletes the per-frame alpha images in the output folder, and
 * writes the animation XML last. parseSequence is a separate static helper that turns command-line
 * text into Sequence values for Options. Frames are encoded as they are when alpha is on, and
 * their fourth channel is saved as grey images; with alpha off they are premultiplied over black
 * first and no alpha images remain.
 */
#include "tools/clipgen/ClipGenerator.h"

#include "tools/clipgen/DemoClip.h"
#include "tools/clipgen/FrameFolder.h"
#include "tools/clipgen/TheoraPacketWriter.h"
#include "tools/toolbase/CommandLine.h"
#include "tools/toolbase/PngImage.h"
#include "tools/toolbase/XmlWriter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace tools {

namespace {

// Lowers byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower as
// negative values.
std::string lowerCased(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An input folder wins, and only the demo path checks the count and size limits; for example 24
// frames of 64x64 pass, 0 frames or 4x4 throw.
std::vector<PngImage> gatherFrames(const ClipGenerator::Options& o)
{
    std::vector<PngImage> frames;
    if (!o.inputFolder.empty()) {
        for (FrameFolder::Frame& frame : FrameFolder::load(o.inputFolder))
            frames.push_back(std::move(frame.image));
        return frames;
    }
    if (o.demoFrames < 1 || o.demoFrames > 1000)
        throw std::invalid_argument("--frames must be from 1 to 1000");
    if (o.demoWidth < 8 || o.demoHeight < 8 || o.demoWidth > 1024 || o.demoHeight > 1024)
        throw std::invalid_argument("--size must be from 8x8 to 1024x1024");
    for (int i = 0; i < o.demoFrames; ++i)
        frames.push_back(DemoClip::render(o.demo, i, o.demoFrames, o.demoWidth, o.demoHeight));
    return frames;
}

// Without alpha images a clip is shown opaque, so its frames are stored as
// the picture over black. With alpha images the colours are stored as they
// are: the engine multiplies them by the alpha image when it loads a frame.
PngImage premultiplied(const PngImage& frame)
{
    PngImage out = frame;
    // Steps four bytes at a time, as RGBA, with rounding: a channel of 200 at alpha 128 becomes
    // (25600 + 127) / 255 = 100.
    for (size_t i = 0; i < out.bytes().size(); i += 4) {
        unsigned a = out.bytes()[i + 3];
        for (size_t c = 0; c < 3; ++c)
            out.bytes()[i + c] = static_cast<uint8_t>((out.bytes()[i + c] * a + 127) / 255);
    }
    return out;
}

// Copies the fourth byte of each pixel into a grey image of the same size.
PngImage alphaOf(const PngImage& frame)
{
    PngImage alpha(frame.width(), frame.height(), PngImage::Format::Grey);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            *alpha.pixel(x, y) = frame.pixel(x, y)[3];
    return alpha;
}

// The number n of a file named "_alpha.<n>.png", or -1.
long alphaFrameNumber(const std::string& name)
{
    const std::string head = "_alpha.", tail = ".png";
    // The <= also rejects "_alpha..png", which has no digits. "_alpha.12.png" gives 12, while
    // "_alpha.x.png" gives -1.
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // At most nine digits, so the value always fits in a long and stol cannot throw.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), isDigit))
        return -1;
    return std::stol(digits);
}

} // namespace

ClipGenerator::Sequence ClipGenerator::parseSequence(const std::string& text)
{
    // Splits at every colon: "gem:0:9" gives three parts, "gem" gives one, and a trailing colon
    // adds an empty part. When no colon is found, substr takes the rest of the text.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    // Two parts ("name:first") and more than four are rejected, as is an empty name.
    if (parts[0].empty() || parts.size() == 2 || parts.size() > 4)
        throw std::invalid_argument("--sequence must be name, name:first:last or name:first:last:fps, not '" +
                                    text + "'");
    Sequence s;
    s.name = parts[0];
    if (parts.size() >= 3) {
        // Frame numbers may be from 0 to 1000000 and the rate from 0.01 to 1000; each range is
        // checked against the frame count later, in run.
        s.first = CommandLine::toInt(parts[1], 0, 1000000, "the first frame of --sequence " + s.name);
        s.last = CommandLine::toInt(parts[2], 0, 1000000, "the last frame of --sequence " + s.name);
    }
    if (parts.size() == 4)
        s.frameRate = CommandLine::toFloat(parts[3], 0.01f, 1000.0f, "the frame rate of --sequence " + s.name);
    return s;
}

ClipGenerator::ClipGenerator(Options options) : options_(std::move(options)) {}

ClipGenerator::Result ClipGenerator::run()
{
    const Options& o = options_;
    // Exactly one of the two sources must be given.
    if (o.inputFolder.empty() == o.demo.empty())
        throw std::invalid_argument("give either --input <folder> or --demo <kind>");
    if (!o.demo.empty() && !DemoClip::isKnown(o.demo))
        throw std::invalid_argument("unknown demo '" + o.demo + "' (use spinner or ring)");
    // A trailing slash such as "anims/gem/" leaves an empty filename and is rejected.
    if (o.outBase.empty() || std::filesystem::path(o.outBase).filename().empty())
        throw std::invalid_argument("--out must name the clip, like anims/gem/gem");

    std::vector<PngImage> frames = gatherFrames(o);
    const int count = static_cast<int>(frames.size());
    std::filesystem::path out(o.outBase);
    const std::string name = out.filename().string();

    std::vector<Sequence> sequences = o.sequences;
    if (sequences.empty())
        sequences.push_back({name, 0, -1, 0.0f});
    for (Sequence& s : sequences) {
        // A last of -1 becomes the final frame: with 24 frames it turns into 23, while "gem:5:30"
        // with the same 24 frames throws.
        if (s.last < 0)
            s.last = count - 1;
        if (s.first > s.last || s.last >= count)
            throw std::invalid_argument("sequence " + s.name + " (frames " + std::to_string(s.first) + " to " +
                                        std::to_string(s.last) + ") does not lie within the " +
                                        std::to_string(count) + " frames");
        // A rate of 0 falls back to the clip's rate, which is also the rate the video is encoded
        // at.
        if (s.frameRate <= 0.0f)
            s.frameRate = o.frameRate;
    }

    Result result;
    result.frames = count;
    // frames has at least one element here, because both sources throw instead of returning none.
    result.width = frames[0].width();
    result.height = frames[0].height();
    result.alpha = o.alpha;
    result.xmlPath = o.outBase + ".xml";
    result.videoPath = o.outBase + ".theora";
    // A bare name such as "gem" writes into the current folder.
    const std::filesystem::path folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder);

    // The constructor already writes the stream headers; finish encodes the last frame, which
    // addFrame keeps back.
    TheoraPacketWriter writer(result.videoPath, result.width, result.height, o.frameRate, o.quality);
    for (const PngImage& frame : frames)
        writer.addFrame(o.alpha ? frame : premultiplied(frame));
    writer.finish();

    // Alpha images are named by folder and frame number only, so a folder
    // holds the alpha of one clip: files of an earlier, longer clip (or any,
    // when this one has none) would be taken for this clip's and are removed.
    if (o.alpha)
        for (int i = 0; i < count; ++i)
            alphaOf(frames[static_cast<size_t>(i)]).save((folder / ("_alpha." + std::to_string(i) + ".png")).string());
    // Runs after the new alpha files are written, so those for frames 0 to count-1 survive. The
    // paths are collected first so the folder is not changed while it is iterated, and sorted so
    // removals are listed in a stable order.
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        long n = alphaFrameNumber(entry.path().filename().string());
        if (n >= 0 && (!o.alpha || n >= count))
            stale.push_back(entry.path());
    }
    std::sort(stale.begin(), stale.end());
    for (const auto& path : stale) {
        std::filesystem::remove(path);
        result.removedAlphaFiles.push_back(path.string());
    }

    XmlWriter xml;
    xml.open("animations");
    // With resourceDir "anims/gem" and the clip named "gem" this gives "anims/gem/gem.theora".
    xml.attribute("fileName", (o.resourceDir.empty() ? std::string() : o.resourceDir + "/") + name + ".theora");
    for (const Sequence& s : sequences) {
        xml.open("animation");
        xml.attribute("name", lowerCased(s.name));
        // startFrame and endFrame are both inclusive frame indices.
        xml.attribute("startFrame", s.first);
        xml.attribute("endFrame", s.last);
        xml.attribute("frameRate", s.frameRate);
        xml.close();
    }
    xml.close();
    xml.save(result.xmlPath);
    return result;
}

} // namespace tools
