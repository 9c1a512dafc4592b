#include "source/game/VornhelmJournal.h"

#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "engine/DataPath.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistKey.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"
#include "resources/ThemedImage.h"
#include "source/game/IVornhelmApp.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSavedPages = "savedpages";

Theme* appTheme()
{
    IVornhelmApp* app = getVornhelmApp();
    return app ? app->getTheme() : nullptr;
}

void logLine(const char* format, const char* text)
{
    engine::Engine* engine = engine::getEngine();
    if (engine)
        engine->log(format, text);
}

} // namespace

VornhelmJournal::VornhelmJournal(VornhelmJournalClass* journalClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmJournalClass>(key, journalClass)
{
    loadLayout(journalClass->layoutFile, appTheme());
    scrollTop_ = requireComponent("scrolltop");
    scrollBottom_ = requireComponent("scrollbottom");
    clientArea_ = findGroup("clientarea");
    if (!clientArea_)
        engine::fatalError("JOURNAL LAYOUT \"%s\" HAS NO GROUP \"clientarea\"", journalClass->layoutFile.c_str());
    okButton_ = findComponent("okbutton");
    upButton_ = findComponent("upbutton");
    downButton_ = findComponent("downbutton");

    setTransitions(new FadeTransition(journalClass->fadeTime), new FadeOutTransition(journalClass->fadeTime));
    buildColumn();
    refreshButtons();
    readSavedPages();
    connectAutoActions();
}

VornhelmJournal::~VornhelmJournal() = default;

std::string VornhelmJournal::getClassName() const
{
    return "VornhelmJournal";
}

engine::Component* VornhelmJournal::requireComponent(const std::string& name)
{
    engine::Component* component = findComponent(name);
    if (!component)
        engine::fatalError("JOURNAL LAYOUT \"%s\" HAS NO \"%s\"", dataClass->layoutFile.c_str(), name.c_str());
    return component;
}

// The clip pane spans the rollers; behind the pages two copies of the backing
// image take turns covering the view.
void VornhelmJournal::buildColumn()
{
    clipPane_ = new engine::ClipPane("Journal Clip Pane");
    backingContainer_ = new engine::Container("Journal Backing Container");
    pageContainer_ = new engine::Container("Journal Layout Container");
    clipPane_->addChild(backingContainer_.get());
    clipPane_->addChild(pageContainer_.get());

    float width = 0.0f;
    for (RefPtr<engine::Component>& copy : backing_) {
        copy = new ThemedImage(dataClass->backingImage);
        backingContainer_->addChild(copy.get());
        if (engine::Surface* surface = copy->getImage()) {
            width = static_cast<float>(surface->getWidth());
            backingHeight_ = static_cast<float>(surface->getHeight());
        }
    }
    viewHeight_ = backingHeight_;
    pageContainer_->setPosition(dataClass->margin, 0.0f);

    scrollTop_->updateBounds();
    scrollBottom_->updateBounds();
    const engine::Vector2<float> area = clientArea_->getPositionIn(this);
    const float top = scrollTop_->getPositionIn(this).y;
    const float bottom = scrollBottom_->getPositionIn(this).y;
    clipPane_->setPosition(-width / 2.0f, top - area.y);
    clipPane_->setLocalBounds(-1000.0f, 0.0f, 1000.0f, std::max(bottom - top, 0.0f));
    clientArea_->addChild(clipPane_.get());
    placeBacking();
}

void VornhelmJournal::readSavedPages()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    std::vector<std::string> names;
    key->getStringVector(kSavedPages, names);
    for (const std::string& name : names) {
        if (!engine::isSafeDataPath(name)) {
            logLine("WARNING: journal page \"%s\" skipped: not a data path\n", name.c_str());
            continue;
        }
        addPageByName(name, true);
    }
}

void VornhelmJournal::connectAutoActions()
{
    if (dataClass->autoPageUp)
        scrollUpRequested.connect(this, &VornhelmJournal::pageUp);
    if (dataClass->autoPageDown)
        scrollDownRequested.connect(this, &VornhelmJournal::pageDown);
    if (dataClass->autoClose)
        closeRequested.connect(this, &VornhelmJournal::close);
}

// --- pages -------------------------------------------------------------------------------

void VornhelmJournal::addPage(engine::Component* page, bool scrollNow)
{
    if (!page)
        return;
    RefPtr<engine::Component> held(page);
    page->updateBounds();
    const engine::Rect<float>& bounds = page->getBounds();
    const int height = static_cast<int>(bounds.bottom - bounds.top);
    const int top = static_cast<int>(contentHeight_);
    if (scrollNow) {
        scrollPosition_ = static_cast<float>(top);
        scrollTarget_ = static_cast<float>(top);
    }
    pageTops_[page] = top;
    pageHeights_[page] = height;
    pageContainer_->addChild(page);
    page->setPosition(0.0f, static_cast<float>(top));

    const float bottom = static_cast<float>(top + height);
    contentHeight_ = viewHeight_ > 0.0f ? (std::floor(bottom / viewHeight_) + 1.0f) * viewHeight_ : 0.0f;
    refreshButtons();
    pages_.push_back(held);
    if (scrollNow)
        scrollStep(0.0001f);
}

GenericScreen* VornhelmJournal::addPageByName(const std::string& layoutFile, bool scrollNow)
{
    RefPtr<GenericScreen> page(new GenericScreen(layoutFile, appTheme()));
    addPage(page.get(), scrollNow);
    return page.get();
}

bool VornhelmJournal::containsPage(const engine::Component* page) const
{
    return pageTops_.count(page) != 0;
}

int VornhelmJournal::getPageTop(const engine::Component* page) const
{
    auto found = pageTops_.find(page);
    return found == pageTops_.end() ? -1 : found->second;
}

int VornhelmJournal::getPageHeight(const engine::Component* page) const
{
    auto found = pageHeights_.find(page);
    return found == pageHeights_.end() ? -1 : found->second;
}

void VornhelmJournal::clearPages()
{
    pageContainer_->removeAllChildren();
    contentHeight_ = 0.0f;
    scrollPosition_ = 0.0f;
    scrollTarget_ = 0.0f;
    pages_.clear();
    pageTops_.clear();
    pageHeights_.clear();
    refreshButtons();
    scrollStep(0.0001f);
}

void VornhelmJournal::savePages(const std::vector<std::string>& names)
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    std::vector<std::string> saved;
    key->getStringVector(kSavedPages, saved);
    for (const std::string& name : names) {
        // The list is one comma-joined value: a comma would split the name.
        if (name.empty() || name.find(',') != std::string::npos) {
            logLine("WARNING: journal page \"%s\" not saved: no storable name\n", name.c_str());
            continue;
        }
        saved.push_back(name);
    }
    key->setStringVector(kSavedPages, saved);
    key->seal();
}

// --- scrolling ---------------------------------------------------------------------------

bool VornhelmJournal::canScroll() const
{
    return getState() == STATE_SHOWN && !closing_;
}

void VornhelmJournal::scrollToPage(const engine::Component* page)
{
    auto found = pageTops_.find(page);
    if (found == pageTops_.end())
        return;
    scrollTarget_ = static_cast<float>(found->second);
    if (canScroll())
        scrollStep(0.0f);
}

void VornhelmJournal::pageUp()
{
    if (!canScroll())
        return;
    scrollTarget_ = std::max(scrollTarget_ - viewHeight_, 0.0f);
    scrollStep(0.0f);
}

void VornhelmJournal::pageDown()
{
    if (!canScroll())
        return;
    scrollTarget_ = std::min(scrollTarget_ + viewHeight_, contentHeight_ - viewHeight_);
    scrollStep(0.0f);
}

bool VornhelmJournal::canPageDown() const
{
    return canScroll() && std::min(scrollTarget_ + viewHeight_, contentHeight_ - viewHeight_) != scrollTarget_;
}

void VornhelmJournal::scrollStep(float)
{
    scrollPosition_ = scrollTarget_;
    pageContainer_->setPosition(dataClass->margin, -scrollPosition_);
    placeBacking();
    refreshButtons();
}

// --- showing and closing -----------------------------------------------------------------

void VornhelmJournal::show()
{
    closing_ = false;
    wasShown_ = false;
    GenericScreen::show();
    // A book shown on its own (the game's, in its scene layer) joins the
    // scene's input stack; one pushed on a menu stack is made modal there.
    if (!isModal())
        setModal(true, false, false, false);
}

void VornhelmJournal::hide(bool keepInput)
{
    const bool wasClosing = closing_;
    closing_ = true;
    GenericScreen::hide(keepInput);
    // Out of the input stack: the next show joins it again.
    if (!keepInput)
        setModal(false, false, false, false);
    refreshButtons();
    if (!wasClosing)
        closed.emit();
}

void VornhelmJournal::close()
{
    hide(false);
}

void VornhelmJournal::update(engine::UpdateContext* context)
{
    GenericScreen::update(context);
    if (!wasShown_ && canScroll()) {
        wasShown_ = true;
        // Requests made while the book was still fading in take effect now.
        scrollStep(0.0f);
        opened.emit();
    }
    placeBacking();
    refreshButtons();
}

void VornhelmJournal::fireAction(const std::string& action)
{
    if (action == "closejournal" || action == "ok") {
        closeRequested.emit();
    } else if (action == "scrollup") {
        if (canScroll())
            scrollUpRequested.emit();
    } else if (action == "scrolldown") {
        if (canScroll())
            scrollDownRequested.emit();
    } else if (action == "scrolldownandok" && canScroll()) {
        fireAction(canPageDown() ? "scrolldown" : "closejournal");
        return;
    }
    GenericScreen::fireAction(action);
    refreshButtons();
}

// --- backing and buttons -----------------------------------------------------------------

// The copies stand on the two multiples of the image height around the
// position, so that they cover the view after any jump.
void VornhelmJournal::placeBacking()
{
    backingContainer_->setPosition(0.0f, -scrollPosition_);
    if (backingHeight_ <= 0.0f)
        return;
    const float first = std::floor(scrollPosition_ / backingHeight_) * backingHeight_;
    for (int i = 0; i < 2; ++i) {
        engine::Surface* surface = backing_[i]->getImage();
        const engine::Vector2<float>* pivot = surface ? surface->getPivot() : nullptr;
        const float px = pivot ? pivot->x : 0.0f;
        const float py = pivot ? pivot->y : 0.0f;
        backing_[i]->setPosition(px, first + static_cast<float>(i) * backingHeight_ + py);
    }
}

void VornhelmJournal::refreshButtons()
{
    const bool open = canScroll();
    const bool atEnd = contentHeight_ - viewHeight_ <= scrollPosition_;
    showButton(okButton_, open && atEnd);
    showButton(downButton_, open && !atEnd);
    showButton(upButton_, open && scrollPosition_ > 0.0f);
}

// Buttons keep their natural size on screen: their own scale undoes the
// scales of their ancestors.
void VornhelmJournal::showButton(engine::Component* button, bool show)
{
    if (!button)
        return;
    button->setInteractive(show);
    button->setAlpha(show ? 1.0f : 0.0f);
    float scale = 1.0f;
    for (engine::Container* parent = button->getParent(); parent; parent = parent->getParent())
        scale *= parent->getScale().x;
    if (scale != 0.0f && button->getScale().x != 1.0f / scale)
        button->setScale(1.0f / scale);
}
