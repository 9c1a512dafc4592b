/*
 * Reads one theme document into a Theme. begin takes the base folder from the root element, and
 * startElement turns each child element into one add call on the theme, resolving file paths
 * through entryPath. Composites and random-music groups are held open between their start and end
 * tags: "surface" and "track" children add to the open one, and endElement registers it and resets
 * the shared fields for the next one. begin must run before any entry, because entryPath reads
 * basePath_.
 */
#include "resources/ThemeDocHandler.h"

#include "engine/DataPath.h"
#include "engine/Exception.h"
#include "engine/FatalError.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"
#include "music/BassMusicPlayer.h"

namespace {

// A shared default for every string attribute that may be absent.
const std::string kEmpty;

} // namespace

// Only the three listed keywords are matched, and the match is case-sensitive, so "None" or a
// misspelling falls through to blending.
int Theme::ThemeDocHandler::alphaModeOf(const std::string& keyword)
{
    if (keyword == "none")
        return engine::ALPHA_OPAQUE;
    if (keyword == "add")
        return engine::ALPHA_ADDITIVE;
    if (keyword == "mask")
        return engine::ALPHA_MASK;
    return engine::ALPHA_BLEND;
}

std::string Theme::ThemeDocHandler::entryPath(const engine::Params& attributes) const
{
    // "file" takes priority over "fullPath". For example, basePath "themes/dark" and file "a.png"
    // give "themes/dark/a.png".
    const std::string file = attributes.getString("file", kEmpty);
    // Without a base folder the file name stands alone rather than becoming
    // an absolute path.
    const std::string path = file.empty() ? attributes.getString("fullPath", kEmpty)
                                          : (basePath_.empty() ? file : basePath_ + "/" + file);
    // An empty path is returned without the check. The entry's "name" is read only to build the
    // error message.
    if (!path.empty() && !engine::isSafeDataPath(path))
        throw engine::Exception("Refused theme file path \"" + path + "\" of the entry \"" +
                                attributes.getString("name", kEmpty) +
                                "\": data may only name relative paths inside the data folder");
    return path;
}

void Theme::ThemeDocHandler::begin(const engine::Params& attributes)
{
    // Stored for entryPath and also passed to the theme, so both resolve files against the same
    // folder.
    basePath_ = attributes.getString("basePath", kEmpty);
    theme_->setBasePath(basePath_);
}

void Theme::ThemeDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    // Opens a group. The name is kept until the matching end tag hands the collected tracks to the
    // theme.
    if (name == "randmusic") {
        inRandMusic_ = true;
        randMusicName_ = attributes.getString("name", kEmpty);
    } else if (name == "track") {
        // A track outside a "randmusic" element is a fatal error, not an ignored entry.
        if (!inRandMusic_)
            engine::fatalErrorNoBox("misplaced \"track\" tag!");
        const std::string track = attributes.getString("name", kEmpty);
        const float weight = attributes.getFloat("weight", 1.0f);
        // Tracks with no name or with a weight of zero or less are dropped silently. An omitted
        // weight counts as 1.
        if (!track.empty() && weight > 0.0f)
            randMusicGroup_.tracks.add(track, weight);
    } else if (name == "image") {
        readImage(attributes);
    } else if (name == "particleEffect") {
        const std::string entry = attributes.getString("name", kEmpty);
        if (entry.empty())
            throw engine::Exception("No friendly name for theme particleEffect entry");
        // An omitted "count" is passed as 0.
        theme_->addParticleEffect(entry, entryPath(attributes), attributes.getInt("count", 0));
    } else if (name == "sound") {
        readSound(attributes);
    } else if (name == "mod") {
        // Clips go to the music player singleton, not to the theme.
        BassMusicPlayer::instance()->addClip(attributes.getString("name", kEmpty), entryPath(attributes));
    } else if (name == "music") {
        readMusic(attributes);
    } else if (name == "font") {
        theme_->addFont(attributes.getString("name", kEmpty), entryPath(attributes));
    } else if (name == "color") {
        const std::string entry = attributes.getString("name", kEmpty);
        // Colours and vectors without a name are skipped silently. An omitted value gives opaque
        // white or (0, 0).
        if (!entry.empty())
            theme_->addColor(entry, attributes.getColor("value", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)));
    } else if (name == "vector") {
        const std::string entry = attributes.getString("name", kEmpty);
        if (!entry.empty())
            theme_->addVector(entry, attributes.getVector2f("vector", engine::Vector2<float>(0.0f, 0.0f)));
    } else if (name == "composite") {
        // Starts a new composite that the following "surface" elements fill. It replaces any
        // composite still held by the handler.
        composite_ = new ThemeSurfaceComposite;
        compositeName_ = attributes.getString("name", kEmpty);
        lazy_ = attributes.getBool("lazy", false);
        composite_->trim = attributes.getBool("trim", false);
    } else if (name == "animdata") {
        readAnimData(attributes);
    } else if (name == "animation") {
        const std::string animData = attributes.getString("animdata", kEmpty);
        // An animation without "animdata" or "name" is a fatal error. "sequence" is optional and
        // defaults to empty.
        if (animData.empty())
            engine::fatalErrorNoBox("ANIMATION ENTRY HAS NO animdata TAG");
        const std::string entry = attributes.getString("name", kEmpty);
        if (entry.empty())
            engine::fatalErrorNoBox("ANIMATION ENTRY HAS NO name TAG");
        theme_->addAnimation(entry, animData, attributes.getString("sequence", kEmpty));
    } else if (name == "surface") {
        readSurface(attributes);
    }
}

void Theme::ThemeDocHandler::endElement(const std::string& name)
{
    if (name == "composite") {
        // A composite must be named by the time it closes, or it cannot be registered.
        if (compositeName_.empty())
            engine::fatalErrorNoBox("COMPOSITE WITH NO NAME!");
        // Non-lazy composites are combined here. Their layers must therefore name images already
        // added earlier in the document. Lazy ones combine on their first request.
        if (!lazy_)
            composite_->getSurface(theme_);
        theme_->addComposite(compositeName_, composite_.get());
        // Resetting the name, the lazy flag and the handler's own reference leaves nothing from
        // this composite for the next one, and makes later "surface" elements outside a composite
        // be ignored.
        compositeName_.clear();
        lazy_ = false;
        composite_.reset();
    } else if (name == "randmusic") {
        inRandMusic_ = false;
        // The group is handed over first and then replaced with an empty one, so tracks never
        // carry into the next group.
        theme_->addRandMusic(randMusicGroup_, randMusicName_);
        randMusicName_.clear();
        randMusicGroup_ = RandMusicGroup();
    }
}

void Theme::ThemeDocHandler::readImage(const engine::Params& attributes)
{
    const std::string entry = attributes.getString("name", kEmpty);
    if (entry.empty())
        throw engine::Exception("No friendly name for theme image entry");
    // "scale" multiplies both axis factors. For example, scale 2 with scaleX 0.5 gives factors
    // (1.0, 2.0).
    const float scale = attributes.getFloat("scale", 1.0f);
    const engine::Vector2<float> factors(scale * attributes.getFloat("scaleX", 1.0f),
                                         scale * attributes.getFloat("scaleY", 1.0f));
    // The name is stored lower-cased. The pivot defaults to the centre, and demand loading
    // defaults to on.
    theme_->addImage(toLowerCopy(entry), entryPath(attributes), attributes.getPivot("pivot", engine::PIVOT_CENTER),
                     factors, alphaModeOf(attributes.getString("alphatype", kEmpty)),
                     attributes.getBool("trim", false), attributes.getBool("demandload", true));
}

void Theme::ThemeDocHandler::readSound(const engine::Params& attributes)
{
    // The older "vol" attribute is the fallback for "volume". When both are given, "volume" wins.
    const float vol = attributes.getFloat("vol", 1.0f);
    theme_->addSound(attributes.getString("name", kEmpty), entryPath(attributes), attributes.getInt("count", 1),
                     attributes.getFloat("volume", vol), attributes.getFloat("pitch", 1.0f),
                     attributes.getInt("category", 0));
}

void Theme::ThemeDocHandler::readMusic(const engine::Params& attributes)
{
    const float vol = attributes.getFloat("vol", 1.0f);
    // Fades default to 0.1, the offset to 0, and looping to on.
    theme_->addMusic(attributes.getString("name", kEmpty), entryPath(attributes),
                     attributes.getFloat("fadeInTime", 0.1f), attributes.getFloat("fadeOutTime", 0.1f),
                     attributes.getFloat("volume", vol), attributes.getInt("offset", 0),
                     attributes.getBool("loop", true));
}

void Theme::ThemeDocHandler::readAnimData(const engine::Params& attributes)
{
    const std::string entry = attributes.getString("name", kEmpty);
    if (entry.empty())
        throw engine::Exception("No friendly name for theme anim entry");
    // Like images, the anim data name is stored lower-cased.
    theme_->addAnimData(toLowerCopy(entry), entryPath(attributes), attributes.getPivot("pivot", engine::PIVOT_CENTER),
                        attributes.getFloat("scale", 1.0f), alphaModeOf(attributes.getString("alphatype", kEmpty)));
}

void Theme::ThemeDocHandler::readSurface(const engine::Params& attributes)
{
    // A "surface" outside a composite is ignored.
    if (!composite_)
        return;
    const std::string image = attributes.getString("image", kEmpty);
    // The first surface sets the alpha mode and scale of the whole composite, and its action is
    // left empty because the base layer is only copied. Later surfaces fall back to the
    // "overwrite" rule.
    if (composite_->getLayers().empty()) {
        composite_->alphaMode = alphaModeOf(attributes.getString("alphatype", kEmpty));
        composite_->scale = attributes.getFloat("scale", 1.0f);
        composite_->addLayer(image, kEmpty);
    } else {
        composite_->addLayer(image, attributes.getString("action", "overwrite"));
    }
}
