/*
 * Drives a scroll-like journal screen: two roller components move apart to open it, and a clip
 * pane between them shows a column of pages over a backing image that tiles as it scrolls. A state
 * machine runs Transparent, FadingIn, Opening, Reading and Paging back and forth, then Closing and
 * FadingOut. Each update first lets the state set its targets, then, while the screen has any
 * alpha, steps the rollers, backing, wobble and buttons. Pages added by layout name can be stored
 * under one persist key and are added again at construction. Button actions emit signals, which
 * the class's auto flags connect to pageUp, pageDown and close.
 */
#include "source/game/VornhelmJournal.h"

#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "engine/DataPath.h"
#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/PersistKey.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "engine/Surface.h"
#include "engine/UpdateContext.h"
#include "resources/ThemedImage.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/tools/VornhelmDebugManager.h"
#include "ui/FadeOutTransition.h"
#include "ui/FadeTransition.h"
#include "source/game/RequiredLayoutItems.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Persist key of the stored page names, held as one comma-joined value.
constexpr const char* kSavedPages = "savedpages";
// Pages of this prefix are statistics screens, made anew for each chapter.
constexpr const char* kStatScreenPrefix = "__statscreen/";
// The rollers' wobble: the scale swing and the bottom roller's lag.
constexpr float kWobbleScale = 0.025f;
// Added to the bottom roller's angle, so the two rollers bob out of step.
constexpr float kBottomWobbleLag = 0.5f;
// The buttons show only once the book is this open (and fully so).
constexpr float kButtonOpenness = 0.7f;
// The ramp is (openness - 0.7) times this, clamped to [0, 1]; openness 0.85 gives 0.5, which still
// hides the buttons.
constexpr float kButtonRamp = 3.3333333f;
// The glide ends once this close to its target.
constexpr float kLastGlide = 0.5f;

// Logs only while an engine exists.
void logLine(const char* format, const char* text)
{
    engine::Engine* engine = engine::getEngine();
    if (engine)
        engine->log(format, text);
}

// A zero distance gives a zero sign and so a zero step.
float signOf(float value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// Case-insensitive, and needs something before the extension: ".xml" alone is rejected.
bool endsWithXml(const std::string& name)
{
    const std::string lower = toLowerCopy(name);
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".xml") == 0;
}

} // namespace

// --- states ------------------------------------------------------------------------------

class VornhelmJournal::TransparentState : public JournalState {
public:
    const char* name() const override { return "Transparent"; }
};

class VornhelmJournal::FadingInState : public JournalState {
public:
    const char* name() const override { return "FadingIn"; }
    void enter() override;
    void update(float seconds) override;
};

class VornhelmJournal::OpeningState : public JournalState {
public:
    const char* name() const override { return "Opening"; }
    void update(float seconds) override;
    void exit() override;
};

class VornhelmJournal::ReadingState : public JournalState {
public:
    const char* name() const override { return "Reading"; }
    bool canScroll() const override { return true; }
    void enter() override;
    void exit() override;
};

class VornhelmJournal::PagingState : public JournalState {
public:
    const char* name() const override { return "Paging"; }
    void update(float seconds) override;
};

class VornhelmJournal::ClosingState : public JournalState {
public:
    const char* name() const override { return "Closing"; }
    void update(float seconds) override;
};

class VornhelmJournal::FadingOutState : public JournalState {
public:
    const char* name() const override { return "FadingOut"; }
    void enter() override;
    void update(float seconds) override;
};

// Starts the base screen's show, and with it the fade transition set in the constructor.
void VornhelmJournal::FadingInState::enter()
{
    VornhelmJournal* journal = getOwner();
    journal->GenericScreen::show();
    // A book shown on its own (the game's, in its scene layer) joins the
    // scene's input stack; one pushed on a menu stack is made modal there.
    if (!journal->isModal())
        journal->setModal(true, false, false, false);
}

// Waits for the fade to bring alpha to 1 before unrolling.
void VornhelmJournal::FadingInState::update(float)
{
    VornhelmJournal* journal = getOwner();
    if (journal->getAlpha() >= 1.0f)
        journal->changeState(journal->openingState_.get());
}

// The target is held at full each frame; update's openStep moves the rollers. The roll angle
// follows the spread, so the rollers wobble as they part.
void VornhelmJournal::OpeningState::update(float)
{
    VornhelmJournal* journal = getOwner();
    journal->rollAngle_ = journal->halfHeight_;
    journal->openTarget_ = journal->fullHalfHeight_;
    if (journal->getOpenness() >= 1.0f)
        journal->changeState(journal->readingState_.get());
}

// Runs also when the book is left for Closing part way open.
void VornhelmJournal::OpeningState::exit()
{
    VornhelmJournal* journal = getOwner();
    journal->openTarget_ = journal->fullHalfHeight_;
    // Only a book that did open says so (not one closed while unrolling).
    if (journal->getOpenness() >= 1.0f)
        journal->opened.emit();
}

// openStep of 100 seconds snaps the rollers fully open before pages start.
void VornhelmJournal::ReadingState::enter()
{
    VornhelmJournal* journal = getOwner();
    journal->openTarget_ = journal->fullHalfHeight_;
    journal->openStep(100.0f);
    // A page asked for before the book opened is where it opens.
    journal->scrollPosition_ = journal->scrollTarget_;
    journal->pageContainer_->setPosition(journal->dataClass->margin, -journal->scrollTarget_);
    journal->startPagesInView();
    journal->setInteractive(true);
    journal->refreshButtons();
}

// Leaving Reading for Paging stops the pages' motion and input; Reading's enter restarts those in
// view at the new position.
void VornhelmJournal::ReadingState::exit()
{
    VornhelmJournal* journal = getOwner();
    journal->stopPagesInView();
    journal->setInteractive(false);
}

// Scrolls until position and target are equal, which scrollStep ensures by snapping the last
// stretch, then returns to Reading.
void VornhelmJournal::PagingState::update(float seconds)
{
    VornhelmJournal* journal = getOwner();
    journal->openTarget_ = journal->fullHalfHeight_;
    journal->openStep(1.0f);
    if (journal->scrollPosition_ != journal->scrollTarget_)
        journal->scrollStep(seconds);
    else
        journal->changeState(journal->readingState_.get());
}

void VornhelmJournal::ClosingState::update(float)
{
    VornhelmJournal* journal = getOwner();
    // A book whose fade-out (a hide) has already made it invisible rolls up
    // at once: it no longer steps its rollers.
    if (journal->getAlpha() <= 0.0f) {
        journal->openTarget_ = 0.0f;
        journal->openStep(10000.0f);
    }
    // Reaching openness 0 moves on to FadingOut; until then update's openStep rolls the rollers
    // toward 0.
    if (journal->getOpenness() <= 0.0f) {
        journal->changeState(journal->fadingOutState_.get());
        return;
    }
    journal->rollAngle_ = journal->halfHeight_;
    journal->openTarget_ = 0.0f;
}

// From here key presses no longer reach the journal.
void VornhelmJournal::FadingOutState::enter()
{
    if (engine::Engine* engine = engine::getEngine())
        engine->keyDownSignal.disconnect(getOwner());
}

// The base hide is started only if the screen is not already hidden or hiding.
void VornhelmJournal::FadingOutState::update(float)
{
    VornhelmJournal* journal = getOwner();
    journal->startBaseHide();
    // Transparent first: a listener may show the book again at once.
    journal->changeState(journal->transparentState_.get());
    journal->closed.emit();
}

// --- construction ------------------------------------------------------------------------

VornhelmJournal::VornhelmJournal(VornhelmJournalClass* journalClass, engine::PersistKey* key)
    : VornhelmPersistedClassInstance<VornhelmJournalClass>(key, journalClass),
      transparentState_(std::make_unique<TransparentState>()),
      fadingInState_(std::make_unique<FadingInState>()),
      openingState_(std::make_unique<OpeningState>()),
      readingState_(std::make_unique<ReadingState>()),
      pagingState_(std::make_unique<PagingState>()),
      closingState_(std::make_unique<ClosingState>()),
      fadingOutState_(std::make_unique<FadingOutState>()),
      stateMachine_(this)
{
    // Every required item must exist: groups are looked up directly and the rest go through
    // requireComponent; a miss in either is fatal.
    loadLayout(journalClass->layoutFile, appTheme());
    using Items = RequiredLayoutItems;
    for (const Items::Item& item : Items::of(Items::User::Journal)) {
        if (item.kind != Items::Kind::Group)
            requireComponent(item.name);
        else if (!findGroup(item.name))
            engine::fatalError("JOURNAL LAYOUT \"%s\" HAS NO GROUP \"%s\"", journalClass->layoutFile.c_str(), item.name);
    }
    // Only the first three are required; the shadows and buttons may be null, and every later use
    // checks them.
    scrollTop_ = findComponent(Items::kScrollTop);
    scrollBottom_ = findComponent(Items::kScrollBottom);
    clientArea_ = findGroup(Items::kClientArea);
    scrollTopShadow_ = findComponent("scrolltopshadow");
    scrollBottomShadow_ = findComponent("scrollbottomshadow");
    okButton_ = findComponent("okbutton");
    upButton_ = findComponent("upbutton");
    downButton_ = findComponent("downbutton");

    setTransitions(new FadeTransition(journalClass->fadeTime), new FadeOutTransition(journalClass->fadeTime));
    // Must come before openStep, since it sets the spans, speed and clip pane that openStep and
    // placeRollers use.
    buildColumn();
    // The book starts rolled up.
    openTarget_ = 0.0f;
    // With target 0, openStep clamps it up to the closed half height and snaps there at once.
    openStep(10000.0f);
    refreshButtons();
    // Needs the column built, because addPage uses the page container and view height.
    readSavedPages();
    connectAutoActions();
}

VornhelmJournal::~VornhelmJournal() = default;

std::string VornhelmJournal::getClassName() const
{
    return "VornhelmJournal";
}

// Never returns null: a missing component ends the program with the layout and item names.
engine::Component* VornhelmJournal::requireComponent(const std::string& name)
{
    engine::Component* component = findComponent(name);
    if (!component)
        engine::fatalError("JOURNAL LAYOUT \"%s\" HAS NO \"%s\"", dataClass->layoutFile.c_str(), name.c_str());
    return component;
}

// The rollers set the open book's height; the clip pane between them holds
// the backing (two copies of the image taking turns) under the pages.
void VornhelmJournal::buildColumn()
{
    // Bounds are updated before positions are read from the layout.
    scrollTop_->updateBounds();
    scrollBottom_->updateBounds();
    const float topY = scrollTop_->getPosition().y;
    const float bottomY = scrollBottom_->getPosition().y;
    rollerX_ = scrollTop_->getPosition().x;
    // A top roller at y 100 and a bottom one at 500 give centre 300 and full half height 200.
    centre_ = (topY + bottomY) / 2.0f;
    fullHalfHeight_ = std::fabs(topY - centre_);
    halfHeight_ = openTarget_ = fullHalfHeight_;
    // In half-height units per second; a zero or negative time gives infinity, so openStep snaps.
    openSpeed_ = dataClass->openCloseTime > 0.0f ? fullHalfHeight_ / dataClass->openCloseTime
                                                 : std::numeric_limits<float>::infinity();
    // The offsets let placeRollers move each shadow with its roller.
    if (scrollTopShadow_)
        topShadowOffset_ = scrollTopShadow_->getPosition() - scrollTop_->getPosition();
    if (scrollBottomShadow_)
        bottomShadowOffset_ = scrollBottomShadow_->getPosition() - scrollBottom_->getPosition();
    // The clip pane stands in the client area; the rollers' y values are in
    // their parent's space.
    clientAreaY_ = clientArea_->getPositionIn(this).y - (scrollTop_->getPositionIn(this).y - topY);

    clipPane_ = new engine::ClipPane("Journal Clip Pane");
    backingContainer_ = new engine::Container("Journal Backing Container");
    pageContainer_ = new engine::Container("Journal Layout Container");
    clipPane_->addChild(backingContainer_.get());
    clipPane_->addChild(pageContainer_.get());

    // Width and height come from the last copy that has an image. Without one the view height
    // stays 0, so the content height stays 0 and wrapBacking does nothing.
    float imageHeight = 0.0f;
    for (RefPtr<engine::Component>& copy : backing_) {
        copy = new ThemedImage(dataClass->backingImage);
        backingContainer_->addChild(copy.get());
        if (engine::Surface* surface = copy->getImage()) {
            backingWidth_ = static_cast<float>(surface->getWidth());
            imageHeight = static_cast<float>(surface->getHeight());
        }
    }
    // One view is one backing image high, and paging moves by that height.
    viewHeight_ = imageHeight;
    placeBackingCopy(0, 0.0f);
    placeBackingCopy(1, imageHeight);
    firstBacking_ = 0;
    pageContainer_->setPosition(dataClass->margin, 0.0f);
    // Centres the backing horizontally on the client area.
    clipPane_->setPosition(-backingWidth_ / 2.0f, 0.0f);
    clientArea_->addChild(clipPane_.get());
    placeRollers();
}

// Without a persist key nothing is read. Each usable name is added with scrollNow, so the book
// ends up at the last one.
void VornhelmJournal::readSavedPages()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    std::vector<std::string> names;
    key->getStringVector(kSavedPages, names);
    for (const std::string& name : names)
        if (isUsablePageName(name))
            addPageByName(name, true);
}

// A stored name comes from outside the game's data: only a layout file of
// the data root or archive is loaded.
bool VornhelmJournal::isUsablePageName(const std::string& name) const
{
    // The first failing check gives the reason; without an engine, file existence is not checked.
    const char* reason = nullptr;
    if (name.rfind(kStatScreenPrefix, 0) == 0)
        reason = "a statistics screen";
    else if (!engine::isSafeDataPath(name))
        reason = "not a data path";
    else if (!endsWithXml(name))
        reason = "not a layout file";
    else if (engine::Engine* engine = engine::getEngine(); engine && !engine->resourceExists(name))
        reason = "no such file";
    if (!reason)
        return true;
    engine::Engine* engine = engine::getEngine();
    if (engine)
        engine->log("WARNING: saved journal page \"%s\" skipped: %s\n", name.c_str(), reason);
    return false;
}

// Without a flag, the matching signal only reaches outside listeners.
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
    // A null page is ignored.
    if (!page)
        return;
    RefPtr<engine::Component> held(page);
    page->updateBounds();
    const engine::Rect<float>& bounds = page->getBounds();
    // Heights and tops are truncated to whole units.
    const int height = static_cast<int>(bounds.bottom - bounds.top);
    // A page starts at the content height, which is a whole number of views. With a view of 600, a
    // 700-high page at 0 sets the content height to (1 + 1) * 600 = 1200, so the next page starts
    // at 1200. A bottom of exactly 600 also gives 1200, leaving an empty view.
    const int top = static_cast<int>(contentHeight_);
    if (scrollNow) {
        scrollPosition_ = static_cast<float>(top);
        scrollTarget_ = static_cast<float>(top);
    }
    pagesByTop_[top] = page;
    pageTops_[page] = top;
    pageHeights_[page] = height;
    pageContainer_->addChild(page);
    page->setPosition(0.0f, static_cast<float>(top));

    bottom_ = static_cast<float>(top + height);
    contentHeight_ = viewHeight_ > 0.0f ? (std::floor(bottom_ / viewHeight_) + 1.0f) * viewHeight_ : 0.0f;
    refreshButtons();
    pages_.push_back(held);
    // Position already equals target, so this zero-length step just places the page container and
    // refreshes the buttons.
    if (scrollNow)
        scrollStep(0.0001f);
    // Only Reading runs the pages; in other states a new page waits for Reading's enter.
    if (currentState() == readingState_.get())
        startPagesInView();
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

// Returns -1 for a page not in the book, as getPageHeight does.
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

// Pages in view are stopped first, so each gets its stop before it is removed.
void VornhelmJournal::clearPages()
{
    // The pages leave the view as they leave the book.
    stopPagesInView();
    pageContainer_->removeAllChildren();
    bottom_ = 0.0f;
    contentHeight_ = 0.0f;
    scrollPosition_ = 0.0f;
    scrollTarget_ = 0.0f;
    pages_.clear();
    pagesByTop_.clear();
    pageTops_.clear();
    pageHeights_.clear();
    refreshButtons();
    // Places the emptied container back at 0.
    scrollStep(0.0001f);
}

// Appends to the stored list without checking for names already there, then writes and seals
// within one committed transaction.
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
    engine::PersistTransaction transaction(key);
    key->setStringVector(kSavedPages, saved);
    key->seal();
    transaction.commit();
}

// A page is in view when its top or its bottom lies in the range
// [position, position + view), or when it spans the whole range: a page whose
// bottom is the view's top counts too.
void VornhelmJournal::startPagesInView()
{
    const int from = static_cast<int>(scrollPosition_);
    const int to = static_cast<int>(scrollPosition_ + viewHeight_);
    auto inRange = [from, to](int y) { return y >= from && y < to; };
    std::set<const engine::Component*> inView;
    for (const RefPtr<engine::Component>& page : pages_) {
        const int top = pageTops_[page.get()];
        const int bottom = top + pageHeights_[page.get()];
        if (inRange(top) || inRange(bottom) || (top <= from && bottom >= to))
            inView.insert(page.get());
    }
    for (const RefPtr<engine::Component>& page : pages_) {
        const bool was = pagesInView_.count(page.get()) != 0;
        const bool is = inView.count(page.get()) != 0;
        if (was && !is)
            page->stop();
        else if (is && !was)
            page->start();
    }
    pagesInView_ = std::move(inView);
}

void VornhelmJournal::stopPagesInView()
{
    for (const RefPtr<engine::Component>& page : pages_)
        if (pagesInView_.count(page.get()) != 0)
            page->stop();
    pagesInView_.clear();
}

// --- scrolling ---------------------------------------------------------------------------

bool VornhelmJournal::canScroll() const
{
    const JournalState* state = currentState();
    return state && state->canScroll();
}

bool VornhelmJournal::isShowing() const
{
    const JournalState* state = currentState();
    return state && state != transparentState_.get();
}

// The target is set even when the book cannot scroll, so Reading's enter opens at the page later.
void VornhelmJournal::scrollToPage(const engine::Component* page)
{
    auto found = pageTops_.find(page);
    if (found == pageTops_.end())
        return;
    scrollTarget_ = static_cast<float>(found->second);
    if (canScroll())
        changeState(pagingState_.get());
}

// Moves one view up, but never above 0.
void VornhelmJournal::pageUp()
{
    if (!canScroll())
        return;
    scrollTarget_ = std::max(scrollTarget_ - viewHeight_, 0.0f);
    changeState(pagingState_.get());
}

// The last view's top; never above the column (an empty book has none).
float VornhelmJournal::nextPageTarget() const
{
    // With content 1800 and view 600, a target of 600 gives 1200, and 1200 gives 1200 again, so
    // canPageDown turns false. With content 0, min(600, -600) is -600, which becomes 0.
    return std::max(std::min(scrollTarget_ + viewHeight_, contentHeight_ - viewHeight_), 0.0f);
}

void VornhelmJournal::pageDown()
{
    if (!canScroll())
        return;
    scrollTarget_ = nextPageTarget();
    changeState(pagingState_.get());
}

bool VornhelmJournal::canPageDown() const
{
    return canScroll() && nextPageTarget() != scrollTarget_;
}

// Speed is the distance times the class multiplier, but at least the minimum speed. A distance of
// 600, multiplier 2 and minimum 100 give 1200 per second, so a 1/60 second step moves 20. The roll
// angle advances with the scroll so the rollers turn.
void VornhelmJournal::scrollStep(float seconds)
{
    const float distance = scrollTarget_ - scrollPosition_;
    const float speed = std::max(std::fabs(distance * dataClass->scrollSpeedMult), std::fabs(dataClass->scrollMinSpeed));
    const float step = signOf(distance) * speed * seconds;
    scrollPosition_ += step;
    rollAngle_ += step;
    // Never past the target; and without a least speed the glide slows for
    // ever: the last half pixel is jumped.
    const float remaining = scrollTarget_ - scrollPosition_;
    // A sign change means the step overshot.
    if (signOf(remaining) != signOf(step) || std::fabs(remaining) < kLastGlide)
        scrollPosition_ = scrollTarget_;
    pageContainer_->setPosition(dataClass->margin, -scrollPosition_);
    refreshButtons();
}

// --- the rollers -------------------------------------------------------------------------

float VornhelmJournal::getOpenness() const
{
    // Gives 0 at the closed half height and 1 at the full one. With a full half of 200 and a
    // minimum distance of 40, the closed half is 20 and the range 180, so a half height of 110
    // gives 0.5.
    const float closedHalf = dataClass->minOpenDistance / 2.0f;
    const float range = fullHalfHeight_ - closedHalf;
    // Rollers that cannot move apart: open from the start of the opening
    // until the book closes.
    if (range <= 0.0f) {
        const JournalState* state = currentState();
        const bool open = state == openingState_.get() || state == readingState_.get() || state == pagingState_.get();
        return open ? 1.0f : 0.0f;
    }
    return (halfHeight_ - closedHalf) / range;
}

void VornhelmJournal::openStep(float seconds)
{
    const float closedHalf = dataClass->minOpenDistance / 2.0f;
    // The lower bound is min(closedHalf, full), so a minimum distance longer than the column
    // cannot lift it above full.
    openTarget_ = std::clamp(openTarget_, std::min(closedHalf, fullHalfHeight_), fullHalfHeight_);
    if (halfHeight_ != openTarget_) {
        const float distance = openTarget_ - halfHeight_;
        const float step = openSpeed_ * seconds;
        // An infinite speed, or a step covering the rest of the way, lands exactly on the target.
        if (!std::isfinite(step) || step >= std::fabs(distance))
            halfHeight_ = openTarget_;
        else
            halfHeight_ += signOf(distance) * step;
    }
    placeRollers();
    if (getOpenness() <= 0.0f)
        clientArea_->setMaskFlags(FLAG_VISIBLE);
    else
        clientArea_->clearMaskFlags(FLAG_VISIBLE);
    refreshButtons();
}

// The rollers sit symmetrically about the centre. The clip pane's top follows the top roller in
// client area space, and its height is twice the half height, so pages show only between the
// rollers.
void VornhelmJournal::placeRollers()
{
    scrollTop_->setPosition(rollerX_, centre_ - halfHeight_);
    scrollBottom_->setPosition(rollerX_, centre_ + halfHeight_);
    if (scrollTopShadow_)
        scrollTopShadow_->setPosition(scrollTop_->getPosition() + topShadowOffset_);
    if (scrollBottomShadow_)
        scrollBottomShadow_->setPosition(scrollBottom_->getPosition() + bottomShadowOffset_);
    clipPane_->setPosition(clipPane_->getPosition().x, centre_ - halfHeight_ - clientAreaY_);
    clipPane_->setLocalBounds(-1000.0f, 0.0f, 1000.0f, 2.0f * halfHeight_);
}

// The rollers bob and squash a little as the parchment winds on them.
void VornhelmJournal::wobbleRollers()
{
    // Adds to positions that openStep has just reset through placeRollers in the same update;
    // without that reset, the offsets would pile up frame after frame.
    const auto wobble = [](engine::Component* roller, float angle) {
        if (!roller)
            return;
        const float s = std::sin(angle);
        roller->setScale(roller->getScale().x, 1.0f + kWobbleScale * s);
        roller->setPosition(roller->getPosition().x, roller->getPosition().y + s);
    };
    wobble(scrollTop_, rollAngle_);
    wobble(scrollTopShadow_, rollAngle_);
    wobble(scrollBottom_, rollAngle_ + kBottomWobbleLag);
    wobble(scrollBottomShadow_, rollAngle_ + kBottomWobbleLag);
}

// --- showing and closing -----------------------------------------------------------------

void VornhelmJournal::changeState(JournalState* state)
{
    // Each change is logged with the layout file while a debug manager exists.
    if (state)
        if (VornhelmDebugManager* debug = getVornhelmDebugManager())
            debug->log("STATE journal %s: %s\n", dataClass->layoutFile.c_str(), state->name());
    stateMachine_.changeState(state);
}

VornhelmJournal::JournalState* VornhelmJournal::currentState() const
{
    return static_cast<JournalState*>(stateMachine_.getCurrentState());
}

const char* VornhelmJournal::getStateName() const
{
    const JournalState* state = currentState();
    return state ? state->name() : "";
}

void VornhelmJournal::show()
{
    changeState(fadingInState_.get());
}

// Skipped while the base screen is already hidden, waiting to hide, or hiding, so its hide is not
// restarted.
void VornhelmJournal::startBaseHide()
{
    const int base = getState();
    if (base == STATE_HIDDEN || base == STATE_HIDE_DELAY || base == STATE_HIDING)
        return;
    GenericScreen::hide(false);
    setModal(false, false, false, false);
}

// The base hide fades the book out while Closing rolls it up; a book already closing or fading out
// keeps its state.
void VornhelmJournal::hide(bool keepInput)
{
    GenericScreen::hide(keepInput);
    // Out of the input stack: the next show joins it again.
    if (!keepInput)
        setModal(false, false, false, false);
    const JournalState* state = currentState();
    if (isShowing() && state != closingState_.get() && state != fadingOutState_.get())
        changeState(closingState_.get());
    refreshButtons();
}

void VornhelmJournal::close()
{
    const JournalState* state = currentState();
    if (isShowing() && state != fadingOutState_.get())
        changeState(closingState_.get());
}

// Time is divided by the manager's divisor when that is positive; a divisor of 2 halves every
// motion. The state runs first, so its targets are applied by openStep in the same frame.
void VornhelmJournal::update(engine::UpdateContext* context)
{
    float seconds = context ? context->timeStep : 0.0f;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        const float divisor = manager->getTimeDivisor();
        if (divisor > 0.0f)
            seconds /= divisor;
    }
    if (JournalState* state = currentState())
        state->update(seconds);
    if (getAlpha() > 0.0f) {
        openStep(seconds);
        wrapBacking();
        wobbleRollers();
        refreshButtons();
    }
    GenericScreen::update(context);
}

// "scrolldownandok" pages down while it can and otherwise closes. It returns early because the
// inner call already reached the base. When the book cannot scroll, it falls through to the base
// unchanged.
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

void VornhelmJournal::placeBackingCopy(int copy, float top)
{
    // The copy's pivot is added, so top names the image's top edge.
    backingTop_[copy] = top;
    engine::Surface* surface = backing_[copy]->getImage();
    const engine::Vector2<float>* pivot = surface ? surface->getPivot() : nullptr;
    const float px = pivot ? pivot->x : 0.0f;
    const float py = pivot ? pivot->y : 0.0f;
    backing_[copy]->setPosition(px, top + py);
}

// The two copies leapfrog each other so that together they cover the view.
void VornhelmJournal::wrapBacking()
{
    backingContainer_->setPosition(0.0f, -scrollPosition_);
    const float height = viewHeight_;
    if (height <= 0.0f)
        return;
    // After a long jump the copies start again around the position.
    if (std::fabs(backingTop_[firstBacking_] - scrollPosition_) > 4.0f * height) {
        const float base = std::floor(scrollPosition_ / height) * height;
        placeBackingCopy(firstBacking_, base);
        placeBackingCopy(1 - firstBacking_, base + height);
    }
    // Each pass moves one copy by one view, at most eight per call.
    for (int tries = 0; tries < 8; ++tries) {
        const int first = firstBacking_;
        const int second = 1 - first;
        if (backingTop_[first] > scrollPosition_)
            placeBackingCopy(second, backingTop_[first] - height);
        else if (scrollPosition_ + height > backingTop_[second] + height)
            placeBackingCopy(first, backingTop_[second] + height);
        else
            break;
        firstBacking_ = second;
    }
}

void VornhelmJournal::refreshButtons()
{
    const float ramp = std::clamp((std::fabs(getOpenness()) - kButtonOpenness) * kButtonRamp, 0.0f, 1.0f);
    const bool open = ramp >= 1.0f;
    // OK shows on the last view and down elsewhere; up shows once scrolled past the top.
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
    // A zero product is skipped, and setScale runs only when the scale differs.
    if (scale != 0.0f && button->getScale().x != 1.0f / scale)
        button->setScale(1.0f / scale);
}
