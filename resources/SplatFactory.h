// Reads splat definitions from splat files, spawns splats from them by name
// and runs them: pending splats join the factory at its next update, live
// ones are updated, dead ones are removed after their death callback and
// died signal. The game keeps one factory in the scene's "splats" layer.
#pragma once

#include "engine/Color.h"
#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Font.h"
#include "engine/Vector2.h"
#include "resources/Splat.h"
#include "resources/SplinePath.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class Theme;

class SplatFactory : public engine::Container {
public:
    // A uniform random value is drawn from a range (min, max) for each splat.
    using Range = std::pair<float, float>;

    // One named splat as a splat file describes it.
    class SplatDefinition : public engine::Object {
    public:
        ~SplatDefinition() override = default;

        Range velocityX{0.0f, 0.0f};
        Range velocityY{0.0f, 0.0f};
        Range acceleration{0.0f, 0.0f};
        Range startScale{0.0f, 0.0f};
        Range endScale{0.0f, 0.0f};
        float scaleStartKey = 0.0f;
        float scaleEndKey = 0.0f;
        Range rotation{0.0f, 0.0f};  // radians
        float startOpacity = 0.0f;
        float endOpacity = 0.0f;
        engine::Vector2<float> extForce{0.0f, 0.0f};
        Range jitterXPeriod{0.0f, 0.0f};
        Range jitterXAmplitude{0.0f, 0.0f};
        Range jitterYPeriod{0.0f, 0.0f};
        Range jitterYAmplitude{0.0f, 0.0f};
        RefPtr<engine::Surface> surface;
        RefPtr<engine::Font> font;
        std::string text;
        std::string textFormat;
        bool textShadow = false;
        float textShadowOpacity = 0.0f;
        engine::Vector2<float> textShadowOffset{0.0f, 0.0f};
        engine::Vector2<float> destination{0.0f, 0.0f};
        engine::Vector2<float> startPos{0.0f, 0.0f};
        Range lifeTime{0.0f, 0.0f};
        engine::Color textColour{1.0f, 1.0f, 1.0f, 1.0f};
        std::string themedImageName;
        int centrePivot = 0;
        RefPtr<SplinePath> splinePath;
        int travelType = 0;
        float travelTime = 0.0f;
    };

    SplatFactory();
    // Removes the splats and drops the definitions, pending splats and theme.
    ~SplatFactory() override;

    // Reads a splat file into the definitions; false when it cannot be read.
    bool loadSplatFile(const std::string& path);
    // Stores the definition under the lower-cased name, replacing one there.
    void addDefinition(const std::string& name, SplatDefinition* definition);
    // Null for a name without a definition (any letter case).
    SplatDefinition* findDefinition(const std::string& name) const;
    std::size_t getDefinitionCount() const { return definitions_.size(); }

    // A new splat of that definition at (x, y) in the factory's coordinates,
    // queued to join at the next update; null (reported unless quiet) for an
    // unknown name. The factory holds the splat.
    Splat* spawn(const std::string& name, float x, float y, Splat::DeathCallback deathCallback = nullptr,
                 void* deathCallbackArg = nullptr);
    std::size_t getPendingCount() const { return pending_.size(); }

    // The theme of themed images. Without one, a theme is built from the
    // splat files' default themes when a splat first needs it.
    void setTheme(Theme* theme);
    Theme* getTheme() const;
    // Names of the splat files' "defaultTheme" lists: sorted, lower-cased,
    // joined by commas.
    const std::string& getDefaultThemeList() const { return defaultThemeList_; }
    void mergeDefaultThemeList(const std::string& commaList);

    // When set, an unknown splat name is not reported.
    bool quiet = false;

    // --- engine::Component ----------------------------------------------------------
    // True when every splat is (also with none).
    bool isFinished() override;
    // Always (0, 0, 0, 0).
    void updateBounds() override;
    // Takes in the pending splats, updates the live ones and removes the dead.
    void update(engine::UpdateContext* context) override;
    std::string getClassName() const override;

private:
    void loadDefaultTheme();

    std::string defaultThemeList_;
    RefPtr<Theme> theme_;
    std::map<std::string, RefPtr<SplatDefinition>> definitions_;
    std::vector<RefPtr<Splat>> pending_;
};
