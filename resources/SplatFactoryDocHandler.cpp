/*
 * Fills a SplatFactory from a splat file's elements. begin merges the root's defaultTheme list
 * into the factory; each "splat" element starts a new definition with defaults, the elements
 * inside it overwrite its fields, and the closing "splat" hands it to the factory under its
 * lower-cased name. A "splinePath" element inside a splat is handed to a SplinePathDocHandler
 * pushed on the master handler, and its path is attached when the splat closes. current_ is null
 * outside a splat, so other elements there are ignored.
 */
#include "resources/SplatFactoryDocHandler.h"

#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/MasterDocHandler.h"
#include "engine/Params.h"
#include "engine/StringUtil.h"

SplatFactoryDocHandler::SplatFactoryDocHandler(SplatFactory* factory) : factory_(factory) {}

void SplatFactoryDocHandler::begin(const engine::Params& attributes)
{
    factory_->mergeDefaultThemeList(attributes.getString("defaultTheme", ""));
}

void SplatFactoryDocHandler::startSplat(const std::string& name, const engine::Params& attributes)
{
    // A splat that starts while another is still open replaces it, and the open one is never
    // added.
    current_ = new SplatFactory::SplatDefinition;
    pathHandler_ = nullptr;
    currentName_ = toLowerCopy(name);
    SplatFactory::SplatDefinition& def = *current_;
    def.velocityX = def.velocityY = def.acceleration = {0.0f, 0.0f};
    // These values differ from the header's zeros: scale and opacity start at 1 unless the file
    // sets them.
    def.startScale = def.endScale = {1.0f, 1.0f};
    def.scaleStartKey = def.scaleEndKey = 0.0f;
    def.rotation = {0.0f, 0.0f};
    def.startOpacity = def.endOpacity = 1.0f;
    def.extForce = {0.0f, 0.0f};
    def.jitterXPeriod = def.jitterXAmplitude = def.jitterYPeriod = def.jitterYAmplitude = {0.0f, 0.0f};
    def.destination = {0.0f, 0.0f};
    // Life time and start position come from the splat element's own attributes; the rest comes
    // from child elements.
    def.lifeTime = attributes.getRange("lifeTime", {1.0f, 1.0f});
    def.startPos = attributes.getVector2f("startPos", engine::Vector2<float>(0.0f, 0.0f));
}

void SplatFactoryDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name == "splat") {
        startSplat(attributes.getString("name", ""), attributes);
        return;
    }
    if (!current_)
        return;
    SplatFactory::SplatDefinition& def = *current_;
    if (name == "velocity") {
        // Velocity falls back to (0, 10) on each axis, unlike the zero velocity a splat without a
        // "velocity" element keeps.
        def.velocityX = attributes.getRange("startX", {0.0f, 10.0f});
        def.velocityY = attributes.getRange("startY", {0.0f, 10.0f});
    } else if (name == "acceleration") {
        def.acceleration = attributes.getRange("rate", {0.0f, 0.0f});
    } else if (name == "extForce") {
        def.extForce = attributes.getVector2f("force", engine::Vector2<float>(0.0f, 0.0f));
    } else if (name == "scale") {
        // The scale keys are read from the attributes startAlpha and endAlpha.
        def.scaleStartKey = attributes.getFloat("startAlpha", 0.0f);
        def.scaleEndKey = attributes.getFloat("endAlpha", 1.0f);
        def.startScale = attributes.getRange("startScale", {1.0f, 1.0f});
        def.endScale = attributes.getRange("endScale", {1.0f, 1.0f});
    } else if (name == "rotation") {
        def.rotation = attributes.getRange("degrees", {0.0f, 0.0f});
    } else if (name == "opacity") {
        def.startOpacity = attributes.getFloat("startOp", 1.0f);
        def.endOpacity = attributes.getFloat("endOp", 1.0f);
    } else if (name == "resource") {
        readResource(attributes);
    } else if (name == "destination") {
        def.destination = attributes.getVector2f("pos", engine::Vector2<float>(0.0f, 0.0f));
    } else if (name == "jitter") {
        // Only "X" and "Y" in upper case are matched; with any other axis the period and amplitude
        // are read and then dropped.
        const std::string axis = attributes.getString("axis", "");
        const SplatFactory::Range period = attributes.getRange("period", {1.0f, 1.0f});
        const SplatFactory::Range amplitude = attributes.getRange("amplitude", {0.0f, 0.0f});
        if (axis == "X") {
            def.jitterXPeriod = period;
            def.jitterXAmplitude = amplitude;
        } else if (axis == "Y") {
            def.jitterYPeriod = period;
            def.jitterYAmplitude = amplitude;
        }
    } else if (name == "splinePath") {
        // A new handler for each "splinePath"; it is kept so endElement can take its path, and
        // with two such elements in one splat the later one wins.
        pathHandler_ = new SplinePathDocHandler(new SplinePath);
        getMaster()->pushAndStart(name, pathHandler_.get(), attributes);
    } else if (name == "pathParams") {
        def.travelTime = attributes.getFloat("travelTime", 1.0f);
        const std::string type = attributes.getString("travelType", "constant");
        // Maps "easeIn" to 1, "easeOut" to 2 and "easeInOut" to 3; "constant" or any other word
        // gives 0.
        def.travelType = type == "easeIn" ? 1 : type == "easeOut" ? 2 : type == "easeInOut" ? 3 : 0;
    }
}

void SplatFactoryDocHandler::readResource(const engine::Params& attributes)
{
    SplatFactory::SplatDefinition& def = *current_;
    const std::string type = attributes.getString("type", "");
    engine::Engine* engine = engine::getEngine();
    if (type == "themedimage") {
        def.themedImageName = attributes.getString("name", "");
        // Pivot 1 means centred; any pivot value other than "center" gives 0.
        def.centrePivot = attributes.getString("pivot", "center") == "center" ? 1 : 0;
    } else if (type == "image") {
        const std::string path = attributes.getString("path", "INVALID_RES_PATH");
        // Without an engine the definition gets no surface.
        def.surface = engine ? engine->getSurface(path) : nullptr;
        // An image that cannot be read arrives as an empty surface: none.
        if (def.surface && (def.surface->getWidth() <= 0 || def.surface->getHeight() <= 0))
            def.surface = nullptr;
        if (def.surface) {
            def.surface->setAlphaMode(2, 0);
            def.surface->setPivotAnchor(attributes.getString("pivot", "center") == "center" ? 1 : 0);
        }
    } else if (type == "text") {
        def.font = engine ? engine->getFont(attributes.getString("font", "INVALID_FONT_PATH")) : nullptr;
        def.text = attributes.getString("text", "");
        def.textFormat = attributes.getString("fmt", "");
        // An unfit format throws, which ends this splat file's parse with the splat's name and the
        // format in the message.
        if (!Splat::isValidTextFormat(def.textFormat))
            throw engine::Exception(formatString("SPLAT \"%s\": TEXT FORMAT \"%s\" DOES NOT TAKE ONE WHOLE NUMBER",
                                                 currentName_.c_str(), def.textFormat.c_str()));
        def.textColour = attributes.getColor("color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        // Any style that contains "shadow", such as "bold shadow", turns the shadow on; the offset
        // and opacity are read only then.
        def.textShadow = attributes.getString("textStyle", "").find("shadow") != std::string::npos;
        if (def.textShadow) {
            def.textShadowOffset = attributes.getVector2f("textShadowOffset", engine::Vector2<float>(1.0f, 1.0f));
            def.textShadowOpacity = attributes.getFloat("textShadowOpacity", 1.0f);
        }
    }
}

void SplatFactoryDocHandler::endElement(const std::string& name)
{
    // Only a closing "splat" with an open definition does anything; other closing elements leave
    // current_ as it is.
    if (name != "splat" || !current_)
        return;
    if (pathHandler_)
        current_->splinePath = pathHandler_->getPath();
    // The factory lower-cases the name again and replaces any earlier definition with it.
    factory_->addDefinition(currentName_, current_.get());
    // Both are cleared so elements after this splat, and the next splat, start without its
    // definition or path.
    current_ = nullptr;
    pathHandler_ = nullptr;
}
