/*
 * Builds AnimationData from an animation file and edits it in memory. load hands the file to an
 * XML reader with a DocHandler on the "animations" element: begin records the video file name,
 * each "animation" element adds a sequence, and endDocument then calls loadTheora, so all
 * sequences exist before any frame is decoded. loadTheora keeps only frames that fall inside some
 * sequence and shifts each sequence down by the skipped frames before it. sequences_ and
 * sequenceIndex_ must stay in step, the map taking lower-case names to positions in the vector.
 */
#include "resources/AnimationData.h"

#include "engine/FatalError.h"
#include "engine/MasterDocHandler.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "engine/XmlParse.h"
#include "resources/TheoraVideoReader.h"

#include <algorithm>
#include <set>

void AnimationData::DocHandler::begin(const engine::Params& attributes)
{
    fileName_ = attributes.getString("fileName", std::string());
}

void AnimationData::DocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name != "animation")
        return;
    // Frame numbers are inclusive in the file; a range written backwards is
    // taken in order, and negative numbers count as 0.
    int64_t first = std::max(attributes.getInt("startFrame", 0), 0);
    int64_t last = std::max(attributes.getInt("endFrame", 0), 0);
    // Example: startFrame 8, endFrame 5 becomes the range 5 to 8.
    if (last < first)
        std::swap(first, last);
    // Adding one turns the inclusive last frame into the exclusive end, so 5 to 8 is stored as
    // start 5, end 9.
    target_->addSequence(toLowerCopy(attributes.getString("name", std::string())), static_cast<uint32_t>(first),
                         static_cast<uint32_t>(last + 1), attributes.getFloat("frameRate", 0.0f));
}

void AnimationData::DocHandler::endDocument()
{
    // Runs after the element has been read, so every sequence is known when the video is decoded.
    if (!fileName_.empty())
        target_->loadTheora(fileName_);
}

bool AnimationData::load(const std::string& file)
{
    // The master handler passes the "animations" element to this data's DocHandler; the result is
    // whether the parse succeeded.
    RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
    master->pushHandler("animations", new DocHandler(this));
    return engine::parseXmlWithReport(file, master.get());
}

void AnimationData::addFrame(engine::Surface* surface)
{
    if (!surface)
        return;
    // Each frame added is anchored at its centre.
    surface->setPivotAnchor(engine::PIVOT_CENTER);
    frames_.emplace_back(surface);
}

void AnimationData::addFrameToSequence(engine::Surface* surface, const std::string& name, float frameRate)
{
    if (!surface)
        return;
    if (frameRate == 0.0f)
        frameRate = 30.0f;
    // Names are compared in lower case, the form addSequence stores.
    const std::string key = toLowerCopy(name);
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        Sequence& s = sequences_[i];
        if (s.name != key)
            continue;
        surface->setPivotAnchor(engine::PIVOT_CENTER);
        // The frame goes right after the sequence's last one, clamped to the list's end; example:
        // with a at 0..3 and b at 3..5, adding to a inserts at 3, a becomes 0..4 and b becomes
        // 4..6.
        const std::size_t at = std::min<std::size_t>(s.endFrame, frames_.size());
        frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(at), RefPtr<engine::Surface>(surface));
        ++s.endFrame;
        for (std::size_t j = i + 1; j < sequences_.size(); ++j) {
            ++sequences_[j].startFrame;
            ++sequences_[j].endFrame;
        }
        return;
    }
    // With no sequence of that name, the frame is appended and a one-frame sequence is made for
    // it.
    addFrame(surface);
    addSequence(key, getFrameCount() - 1, getFrameCount(), frameRate);
}

void AnimationData::addSequence(const std::string& name, uint32_t startFrame, uint32_t endFrame, float frameRate)
{
    Sequence s;
    s.name = toLowerCopy(name);
    s.startFrame = startFrame;
    // An end before the start is raised to the start, giving an empty sequence.
    s.endFrame = std::max(startFrame, endFrame);
    s.frameTime = 1.0f / frameRate;
    sequences_.push_back(s);
    // A repeated name overwrites the map entry, so findSequence finds the newest sequence.
    sequenceIndex_[s.name] = static_cast<int>(sequences_.size()) - 1;
}

void AnimationData::removeSequence(const std::string& name)
{
    const int i = findSequence(name);
    if (i < 0)
        return;
    // Copied, because the erase below would leave a reference dangling.
    const Sequence removed = sequences_[static_cast<std::size_t>(i)];
    const std::size_t from = std::min<std::size_t>(removed.startFrame, frames_.size());
    const std::size_t to = std::min<std::size_t>(removed.endFrame, frames_.size());
    frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(from),
                  frames_.begin() + static_cast<std::ptrdiff_t>(to));
    sequences_.erase(sequences_.begin() + i);
    sequenceIndex_.erase(removed.name);
    // Map positions after the removed one slide down by one to match the vector.
    for (auto& entry : sequenceIndex_)
        if (entry.second > i)
            --entry.second;
    // Sequences starting after the removed one move down by its length; example: removing 2..5
    // gives n 3, so a sequence at 6..8 becomes 3..5.
    const uint32_t n = removed.endFrame - removed.startFrame;
    for (Sequence& s : sequences_) {
        if (s.startFrame > removed.startFrame) {
            s.startFrame = s.startFrame >= n ? s.startFrame - n : 0;
            s.endFrame = s.endFrame >= n ? s.endFrame - n : 0;
        }
    }
}

void AnimationData::loadTheora(const std::string& file)
{
    TheoraVideoReader reader;
    // A file that cannot be opened is a fatal error.
    if (!reader.open(file))
        engine::fatalError("COULD NOT OPEN THEORA FILE \"%s\"", file.c_str());

    std::set<uint32_t> skipped;
    // Frames are read in video order; only those inside some sequence are decoded and appended, so
    // frames_ keeps their order, while the numbers of the others are remembered.
    while (reader.hasStream() && !reader.isAtEnd()) {
        const uint32_t f = reader.getFrameNumber();
        const bool used = std::any_of(sequences_.begin(), sequences_.end(), [f](const Sequence& s) {
            return s.startFrame <= f && f < s.endFrame;
        });
        if (used) {
            RefPtr<engine::Surface> frame = reader.decodeNextFrame();
            // A failed decode ends the read, and the hasFailed check below still runs.
            if (!frame)
                break;
            addFrame(frame.get());
        } else {
            skipped.insert(f);
            if (!reader.skipFrame())
                break;
        }
    }
    if (reader.hasFailed())
        engine::fatalError("COULD NOT OPEN THEORA FILE \"%s\"", file.c_str());

    // Every sequence must lie within the frames the video holds.
    const uint32_t frameCount = reader.getFrameNumber();
    // Checked against the video's own frame numbers before they are renumbered, with frameCount
    // read from the reader after the loop.
    for (const Sequence& s : sequences_) {
        if (s.endFrame > frameCount)
            engine::fatalError("THEORA FILE \"%s\" HAS %u FRAMES, TOO FEW FOR ANIMATION \"%s\" (FRAMES %u TO %u)",
                               file.c_str(), frameCount, s.name.c_str(), s.startFrame, s.endFrame - 1);
    }

    for (Sequence& s : sequences_) {
        // Each sequence shifts down by the skipped frames numbered below its start; example: with
        // {0,1,2,10} skipped, 3..6 becomes 0..3 and 11..13 becomes 7..9.
        const auto c = static_cast<uint32_t>(std::distance(skipped.begin(), skipped.lower_bound(s.startFrame)));
        s.startFrame -= c;
        s.endFrame -= c;
    }
}

int AnimationData::findSequence(const std::string& name) const
{
    // The lookup ignores case through the lower-case key; -1 when the name is absent.
    auto it = sequenceIndex_.find(toLowerCopy(name));
    return it == sequenceIndex_.end() ? -1 : it->second;
}

const AnimationData::Sequence* AnimationData::getSequence(uint32_t index) const
{
    return index < sequences_.size() ? &sequences_[index] : nullptr;
}

engine::Surface* AnimationData::getFrame(uint32_t index) const
{
    return index < frames_.size() ? frames_[index].get() : nullptr;
}
