// The picture elements of screen layouts: "image", "animation",
// "particleSystem" and "rect".
#include "ui/ScreenDocHandler.h"

#include "engine/DataPath.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/Image.h"
#include "engine/Surface.h"
#include "resources/AnimatedImage.h"
#include "resources/AnimationData.h"
#include "resources/ParticleSystem.h"
#include "resources/Theme.h"
#include "resources/TheoraVideoReader.h"
#include "ui/RectangleItem.h"
#include "ui/ScreenLayout.h"

// A non-empty "file" wins; "theoraFile" is tried only when no file is named.
void ScreenDocHandler::buildImage(const engine::Params& attributes)
{
    const std::string file = attributes.getString("file");
    const std::string theoraFile = attributes.getString("theoraFile");
    const int theoraFrame = attributes.getInt("theoraFrame", 0);
    const bool noFatalError = attributes.getBool("nofatalerror", false);

    RefPtr<engine::Surface> surface;
    bool fromTheme = false;
    if (!file.empty()) {
        // fromTheme records whether the theme supplied the surface; it chooses the alphaType
        // default below.
        const OpenedImage opened = openImage(file, noFatalError);
        surface = opened.surface;
        fromTheme = opened.fromTheme;
    } else if (!theoraFile.empty()) {
        TheoraVideoReader video;
        // A frame is read only when the frame number is not negative, the path passes
        // isSafeDataPath and the video opens; any other case only warns.
        if (theoraFrame >= 0 && engine::isSafeDataPath(theoraFile) && video.open(theoraFile))
            surface = video.skipToFrame(static_cast<uint32_t>(theoraFrame));
        if (!surface)
            warn("no frame " + std::to_string(theoraFrame) + " in the video \"" + theoraFile + "\"");
    }
    if (!surface)
        return;
    // With "clone" the image gets its own copy of the surface; if cloning returns null, the shared
    // surface is kept.
    if (attributes.getBool("clone", false)) {
        RefPtr<engine::Surface> copy = surface->clone();
        if (copy)
            surface = copy;
    }

    RefPtr<engine::Image> image = new engine::Image(surface.get());
    applyCommonAttributes(image.get(), attributes);
    // Pivot and alpha handling belong to the surface: a shared surface
    // changes for every user unless the element asks for a clone.
    const std::string pivot =
        attributes.has("pivotPoint") ? attributes.getString("pivotPoint") : attributes.getString("pivot");
    // "pivotPoint" takes precedence over "pivot"; a negative kind from pivotKind leaves the anchor
    // as it is.
    const int kind = pivotKind(pivot);
    if (kind >= 0)
        surface->setPivotAnchor(kind);
    // Theme images default to an empty alphaType and all others to "alphaBlend"; a negative mode
    // leaves the surface's alpha handling untouched. The threshold defaults to 5.
    const int mode = alphaMode(attributes.getString("alphaType", fromTheme ? "" : "alphaBlend"));
    if (mode >= 0)
        surface->setAlphaMode(mode, alphaThreshold(attributes.getFloat("alphaThresh", 5.0f)));
    // The image's whole subtree is marked bounds-dirty after the pivot anchor may have changed.
    image->addSubtreeFlags(engine::Component::FLAG_BOUNDS_DIRTY);
    currentGroup()->addChild(image.get());
}

void ScreenDocHandler::buildAnimation(const engine::Params& attributes)
{
    const std::string file = attributes.getString("file");
    if (file.empty())
        return;
    RefPtr<AnimatedImage> animation;
    std::string dataName;
    std::string sequenceName;
    // The theme's animation is used when the theme knows the file either as an animation name or
    // as animation data. Otherwise the file is loaded directly.
    if (theme_ && (theme_->findAnimation(file, dataName, sequenceName) || theme_->getAnimationData(file))) {
        animation = theme_->getAnimation(file);
    } else {
        RefPtr<AnimationData> data = new AnimationData;
        // Animation data outside the data folder is not there.
        if (!engine::isSafeDataPath(file) || !data->load(file))
            engine::fatalError("COULD NOT LOAD ANIMATION DATA \"%s\"", file.c_str());
        // Loading failure is always fatal here; "nofatalerror" is not read for animations.
        animation = new AnimatedImage;
        animation->setAnimationData(data.get());
    }
    applyCommonAttributes(animation.get(), attributes);
    // Mode and speed are set before the animation joins its group; the direction is set after.
    animation->mode = AnimatedImage::modeFromText(attributes.getString("animmode"));
    animation->speed = attributes.getFloat("animspeedmult", 1.0f);
    currentGroup()->addChild(animation.get());
    animation->setDirection(AnimatedImage::directionFromText(attributes.getString("animdir")));
}

void ScreenDocHandler::buildParticleSystem(const engine::Params& attributes)
{
    const std::string file = attributes.getString("file");
    if (file.empty())
        return;
    const std::string name = attributes.getString("name");
    const float warmup = attributes.getFloat("warmup", 0.0f);
    // The system is placed in its group before it is positioned and started.
    RefPtr<ParticleSystem> system = getParticleSystem(file);
    system->setAlpha(attributes.getFloat("opacity", 1.0f));
    applyRenderAttributes(system.get(), attributes);
    currentGroup()->addChild(system.get());
    system->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    system->start();
    // An empty name is not set on the system, yet the system is still registered under the empty
    // key, which findComponent never looks up.
    if (!name.empty())
        system->setName(name);
    system->setBounds(attributes.getRect("bounds", engine::Rect<int>()));
    // A positive warmup advances the started system by that amount in one step.
    if (warmup > 0.0f)
        system->advance(warmup);
    layout_->registerComponent(system.get(), name);
}

void ScreenDocHandler::buildRect(const engine::Params& attributes)
{
    // A missing "bounds" gives a default Rect; its edges go to the rectangle as left, top, right,
    // bottom.
    const engine::Rect<int> bounds = attributes.getRect("bounds", engine::Rect<int>());
    RefPtr<RectangleItem> rect =
        new RectangleItem(static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                          static_cast<float>(bounds.right), static_cast<float>(bounds.bottom));
    applyCommonAttributes(rect.get(), attributes);
    currentGroup()->addChild(rect.get());
}
