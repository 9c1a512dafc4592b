// The node of the scene graph: position, scale, rotation, opacity, colour,
// font, colour mode, smoothing, blit effect, overlay, exclude rectangle,
// modifiers, three flag words and a bounding box. Containers drive the update,
// bounds and draw passes over their children; the scene routes mouse events to
// the mouse operations.
#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/StringUtil.h"
#include "engine/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class BltFx;
class Container;
class DrawContext;
class Font;
class Modifier;
class PixelFx;
class Surface;
struct ComponentStats;
struct MouseEvent;
struct UpdateContext;

class Component : public Object {
public:
    // Flag bits, the same in the own, subtree and mask words.
    static constexpr uint32_t FLAG_VISIBLE = 0x1;
    static constexpr uint32_t FLAG_INTERACTIVE = 0x2;
    static constexpr uint32_t FLAG_NEEDS_UPDATE = 0x4;
    static constexpr uint32_t FLAG_BOUNDS_DIRTY = 0x8;          // subtree word only
    static constexpr uint32_t FLAG_DELETE_PENDING = 0x10;
    static constexpr uint32_t FLAG_CHILDREN_CHANGED = 0x20;     // subtree word only
    static constexpr uint32_t FLAG_DRAWABLE = 0x40;
    static constexpr uint32_t FLAG_ROTATED = 0x80;
    static constexpr uint32_t FLAG_COORDINATE_ROOT = 0x100;
    static constexpr uint32_t FLAG_MARKED = 0x200;
    static constexpr uint32_t FLAG_ALWAYS_UPDATED = 0x400;
    static constexpr uint32_t FLAG_PICKABLE_HIDDEN = 0x800;
    static constexpr uint32_t FLAG_DELETE_WHEN_FINISHED = 0x1000;

    Component();
    // Releases the modifiers, effect, overlay and font, and takes the
    // component out of the current scene's input structures.
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // --- players (empty here) ---------------------------------------------
    virtual void start();
    virtual void reset();
    virtual void stop();
    virtual bool isStopped();
    virtual bool isFinished();
    // Neither stopped nor finished.
    virtual bool isPlaying();
    virtual void advance(float seconds);

    // --- placement and look -----------------------------------------------
    // The sum of the positions of this component and all its ancestors.
    virtual Vector2<float> getWorldPosition() const;
    // A changed position or scale marks the bounds dirty.
    virtual void setPosition(const Vector2<float>& position);
    virtual void setPosition(float x, float y);
    virtual void setScale(float x, float y);
    virtual void setScale(float s);
    // At or below 0 the component stops being drawable (0x40 cleared).
    virtual void setAlpha(float alpha);
    // The picture the component shows: null for a component without one, and
    // setting it there changes nothing. An image keeps it as its surface.
    virtual Surface* getImage() const;
    virtual void setImage(Surface* surface);
    virtual void setFont(Font* font);
    virtual Font* getFont() const;
    virtual void setColor(float r, float g, float b);
    virtual void setColor(const Color& color);
    virtual const Color& getColor() const;
    // 0 inherits the colour mode of the draw state; 1..5 set it.
    virtual void setColorMode(int mode);
    virtual void setOverlay(Surface* overlay, const Vector2<float>& offset);
    virtual int getColorMode() const;
    // 0 inherits the draw state's smoothing; an odd value smooths, another
    // non-zero value draws aligned.
    virtual void setBlendMode(int mode);
    virtual void setEffect(BltFx* effect);
    virtual void setName(const std::string& name);
    virtual const std::string& getName() const;
    virtual std::string getClassName() const;

    // --- passes -------------------------------------------------------------
    // Composes this component into the current draw state (pushed by the caller).
    virtual void draw(DrawContext* context);
    // In target pixels, cut out of the clip region while this subtree draws.
    virtual void setExcludeRect(const Rect<int>& rect);
    virtual void clearExcludeRect();
    // The point is in the parent's coordinates; containers leave it in the
    // coordinates of the component they return.
    virtual Component* hitTest(uint32_t flags, Vector2<float>& point);
    virtual void setInteractive(bool on);
    virtual bool isInteractive() const;
    virtual void markForRerender();
    virtual void releaseRenderCache();
    virtual void drawContent(DrawContext* context) = 0;
    virtual void update(UpdateContext* context);
    virtual void updateBounds() = 0;
    // One line per component through the engine's log.
    virtual void dumpTree(int depth);
    virtual void applyPixelFx(PixelFx* effect, const Rect<float>& area);

    // --- mouse (empty here) --------------------------------------------------
    virtual void onMouseDown(MouseEvent* event);
    virtual void onMouseUp(MouseEvent* event);
    virtual void onRightDown(MouseEvent* event);
    virtual void onRightUp(MouseEvent* event);
    // Also receives wheel turns (event->wheelDelta).
    virtual void onMouseMove(MouseEvent* event);
    virtual void onMouseOther(MouseEvent* event);
    virtual void onMouseEnter(MouseEvent* event);
    virtual void onMouseLeave(MouseEvent* event);
    // The press under way is abandoned.
    virtual void onMouseCancel(MouseEvent* event);

    // --- tree ------------------------------------------------------------------
    // The parent link stands for one reference to this component.
    virtual void setParent(Container* parent);
    virtual void clearParent(Container* oldParent);
    // True when c is this component or one of its ancestors; false for null.
    virtual bool isDescendantOf(const Component* c) const;
    virtual bool isInScene() const;
    // Recomputes the given bits of the subtree word from what the own word
    // (and, for containers, the children) still hold, then does the same up
    // the parents.
    virtual void clearDirty(uint32_t bits);
    virtual void runModifiers(UpdateContext* context);
    virtual void collectStats(ComponentStats& stats, int depth);

    // --- flags -----------------------------------------------------------------
    // ORs bits into the own word and, where missing, into the subtree words of
    // this component and its ancestors.
    void setFlags(uint32_t bits);
    // Clears bits in the own word and recomputes them in the subtree words.
    void clearFlags(uint32_t bits);
    // ORs bits into the subtree word of this component and of each ancestor,
    // stopping at the first that already holds them all.
    void addSubtreeFlags(uint32_t bits);
    // Switches bits off (or back on) locally: hiding is setMaskFlags(0x1).
    void setMaskFlags(uint32_t bits) { maskFlags_ |= bits; }
    void clearMaskFlags(uint32_t bits) { maskFlags_ &= ~bits; }
    void setVisible(bool visible);
    uint32_t getOwnFlags() const { return ownFlags_; }
    uint32_t getSubtreeFlags() const { return subtreeFlags_; }
    uint32_t getMaskFlags() const { return maskFlags_; }
    uint32_t getEffectiveOwnFlags() const { return ownFlags_ & ~maskFlags_; }
    uint32_t getEffectiveSubtreeFlags() const { return subtreeFlags_ & ~maskFlags_; }

    // --- modifiers ---------------------------------------------------------
    // Adds once (reference taken); always flags the component for update.
    void addModifier(Modifier* modifier);
    void removeModifier(Modifier* modifier);
    void clearModifiers();
    const std::vector<Modifier*>& getModifiers() const { return modifiers_; }

    // The sum of the positions from this component up to, not including, the
    // ancestor; with none, up to the first component flagged as coordinate
    // root (or the top of the tree).
    Vector2<float> getPositionIn(const Component* ancestor) const;

    Container* getParent() const { return parent_; }
    const Vector2<float>& getPosition() const { return position_; }
    const Vector2<float>& getScale() const { return scale_; }
    float getRotation() const { return rotation_; }
    void setRotation(float radians) { rotation_ = radians; }
    float getAlpha() const { return alpha_; }
    int getBlendMode() const { return blendMode_; }
    // Smoothing on (blend mode 1) or forced aligned (blend mode 2) for the subtree.
    void setSmoothing(bool on) { setBlendMode(on ? 1 : 2); }
    BltFx* getEffect() const { return effect_; }
    Surface* getOverlay() const { return overlay_; }
    const Vector2<float>& getOverlayOffset() const { return overlayOffset_; }
    const Rect<float>& getBounds() const { return bounds_; }
    const Rect<int>& getExcludeRect() const { return excludeRect_; }

protected:
    // printf into a fresh 256-character buffer; longer results are cut to 255.
    static std::string formatDebugLine(const char* format, ...) VH_PRINTF(1, 2);

    Container* parent_ = nullptr;
    std::string name_;
    Vector2<float> position_{0.0f, 0.0f};
    Vector2<float> scale_{1.0f, 1.0f};
    float rotation_ = 0.0f;
    float alpha_ = 1.0f;
    Font* font_ = nullptr;        // counted
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    Surface* overlay_ = nullptr;  // counted
    Vector2<float> overlayOffset_{0.0f, 0.0f};
    int colorMode_ = 0;
    int blendMode_ = 0;
    BltFx* effect_ = nullptr;     // counted
    uint32_t ownFlags_ = FLAG_DRAWABLE;
    uint32_t subtreeFlags_ = FLAG_DRAWABLE;
    uint32_t maskFlags_ = 0;
    Rect<float> bounds_;
    Rect<int> excludeRect_;
    std::vector<Modifier*> modifiers_;  // counted

private:
    // The scene's routing structures that hold this component (a bit per
    // structure, kept by the scene on the main thread). A component that
    // holds none never touches the scene as it dies, so components made and
    // dropped on loader threads stay away from it.
    uint8_t sceneRoles_ = 0;

    friend class Container;
    friend class Scene;
};

} // namespace engine
