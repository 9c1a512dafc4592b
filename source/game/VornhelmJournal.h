// The journal: a parchment scroll of pages (story pages, statistics screens,
// high-score tables, credits) stacked in a clipped column between two rollers.
// It fades in, unrolls, glides a whole view at a time, rolls up and fades out;
// each page starts on a multiple of the view height (the backing image's
// height) and is started while it lies in view and stopped when it leaves.
// The names of pages to show again are kept in the journal's persisted key.
// The owner listens to its five signals and to the layout's actions.
#pragma once

#include "engine/RefPtr.h"
#include "engine/StaticState.h"
#include "engine/StaticStateMachine.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "ui/GenericScreen.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class ClipPane;
class Container;
class PersistKey;
}

class VornhelmJournal : public GenericScreen, public VornhelmPersistedClassInstance<VornhelmJournalClass> {
public:
    // The base of the book's seven states; only Reading lets the reader
    // scroll.
    class JournalState : public StaticState<VornhelmJournal> {
    public:
        virtual bool canScroll() const { return false; }
        virtual const char* name() const = 0;
    };
    class TransparentState;
    class FadingInState;
    class OpeningState;
    class ReadingState;
    class PagingState;
    class ClosingState;
    class FadingOutState;

    // Loads the class's layout with the application's theme, rolls the book
    // shut and reads back the saved pages (the key may be null). A layout
    // without "scrolltop", "scrollbottom" or "clientarea" is a fatal data
    // error naming the file.
    VornhelmJournal(VornhelmJournalClass* journalClass, engine::PersistKey* key);
    ~VornhelmJournal() override;

    std::string getClassName() const override;

    // Owner-facing signals (no arguments).
    sigslot::signal0 closed;               // the book has rolled up and fades out
    sigslot::signal0 opened;               // the book is open and readable
    sigslot::signal0 closeRequested;       // "ok" or "closejournal"
    sigslot::signal0 scrollUpRequested;    // "scrollup" while readable
    sigslot::signal0 scrollDownRequested;  // "scrolldown" while readable

    // Adds the page below the others: it starts at the content height, and
    // the content height becomes the next multiple of the view height below
    // its bottom. With scrollNow the book stands on the new page at once.
    void addPage(engine::Component* page, bool scrollNow);
    // A new screen from the layout file with the application's theme, added
    // as a page; the page.
    GenericScreen* addPageByName(const std::string& layoutFile, bool scrollNow);
    bool containsPage(const engine::Component* page) const;
    // Removes every page; heights and scroll position go back to 0.
    void clearPages();
    // Appends the layout names to the persisted "savedpages" list (nothing
    // without a key); a name that cannot be stored in the list is skipped.
    void savePages(const std::vector<std::string>& names);

    // The target becomes the page's top; while readable the book glides there.
    void scrollToPage(const engine::Component* page);
    // While readable: the target moves a view up or down within the column
    // and the book glides there.
    void pageUp();
    void pageDown();
    // Readable, and a page down would move the target.
    bool canPageDown() const;
    // True only while the book is open and at rest (Reading).
    bool canScroll() const;
    // Shown in any way: fading, rolling, open or paging.
    bool isShowing() const;
    // One step of the glide towards the target: the larger of the distance
    // times "scrollspeedmult" and "scrollminspeed", never past the target.
    void scrollStep(float seconds);
    // One step of the rollers towards the open target, never past it.
    void openStep(float seconds);

    // Scroll position and target in pixels from the top of the page column.
    float getScrollPosition() const { return scrollPosition_; }
    float getScrollTarget() const { return scrollTarget_; }
    void setScrollPosition(float position) { scrollPosition_ = position; }
    void setScrollTarget(float target) { scrollTarget_ = target; }
    float getContentHeight() const { return contentHeight_; }
    float getViewHeight() const { return viewHeight_; }
    const std::vector<RefPtr<engine::Component>>& getPages() const { return pages_; }
    // The page's top in the column and its height; -1 for no page of the book.
    int getPageTop(const engine::Component* page) const;
    int getPageHeight(const engine::Component* page) const;
    // The pages started because they lie in view (Reading only).
    bool isPageInView(const engine::Component* page) const { return pagesInView_.count(page) != 0; }

    // 0 rolled up, 1 fully open.
    float getOpenness() const;
    float getHalfHeight() const { return halfHeight_; }
    float getFullHalfHeight() const { return fullHalfHeight_; }
    float getRollAngle() const { return rollAngle_; }
    // The current state's name ("" before the first show).
    const char* getStateName() const;

    // Rolls the book up; it then fades out and closed fires.
    void close();

    // Fades in and unrolls; a book that is not modal yet (not on a menu
    // stack) becomes modal in the scene's top input layer.
    void show() override;
    // The fade-out starts while the book rolls up; unless the input is kept,
    // the book leaves the input stack and stops being modal.
    void hide(bool keepInput) override;
    // The state, the rollers, the backing and the buttons (with the game's
    // time scale), then the screen's own update.
    void update(engine::UpdateContext* context) override;
    // "ok"/"closejournal", "scrollup", "scrolldown" and "scrolldownandok" as
    // requests; every action but "scrolldownandok" while readable also goes
    // out on the layout's action signal.
    void fireAction(const std::string& action) override;

private:
    engine::Component* requireComponent(const std::string& name);
    void buildColumn();
    void readSavedPages();
    bool isUsablePageName(const std::string& name) const;
    float nextPageTarget() const;
    void connectAutoActions();
    void changeState(JournalState* state);
    JournalState* currentState() const;
    // The base hide, unless the base already hides or is hidden.
    void startBaseHide();
    void placeRollers();
    void wobbleRollers();
    void wrapBacking();
    void placeBackingCopy(int copy, float top);
    void refreshButtons();
    void showButton(engine::Component* button, bool show);
    void startPagesInView();
    void stopPagesInView();

    RefPtr<engine::ClipPane> clipPane_;
    RefPtr<engine::Container> pageContainer_;
    RefPtr<engine::Container> backingContainer_;
    RefPtr<engine::Component> backing_[2];
    float backingTop_[2] = {0.0f, 0.0f};
    int firstBacking_ = 0;
    engine::Container* clientArea_ = nullptr;
    engine::Component* scrollTop_ = nullptr;
    engine::Component* scrollBottom_ = nullptr;
    engine::Component* scrollTopShadow_ = nullptr;
    engine::Component* scrollBottomShadow_ = nullptr;
    engine::Component* okButton_ = nullptr;
    engine::Component* upButton_ = nullptr;
    engine::Component* downButton_ = nullptr;

    std::vector<RefPtr<engine::Component>> pages_;
    std::map<int, engine::Component*> pagesByTop_;
    std::map<const engine::Component*, int> pageTops_;
    std::map<const engine::Component*, int> pageHeights_;
    std::set<const engine::Component*> pagesInView_;
    float scrollPosition_ = 0.0f;
    float scrollTarget_ = 0.0f;
    float contentHeight_ = 0.0f;
    float viewHeight_ = 0.0f;
    float backingWidth_ = 0.0f;
    float bottom_ = 0.0f;

    // The rollers: the layout's midpoint between them, the shadows' offsets,
    // and the half distance (open, current, target and closed).
    float centre_ = 0.0f;
    float rollerX_ = 0.0f;
    engine::Vector2<float> topShadowOffset_;
    engine::Vector2<float> bottomShadowOffset_;
    float clientAreaY_ = 0.0f;
    float fullHalfHeight_ = 0.0f;
    float halfHeight_ = 0.0f;
    float openTarget_ = 0.0f;
    float openSpeed_ = 0.0f;
    float rollAngle_ = 0.0f;

    std::unique_ptr<TransparentState> transparentState_;
    std::unique_ptr<FadingInState> fadingInState_;
    std::unique_ptr<OpeningState> openingState_;
    std::unique_ptr<ReadingState> readingState_;
    std::unique_ptr<PagingState> pagingState_;
    std::unique_ptr<ClosingState> closingState_;
    std::unique_ptr<FadingOutState> fadingOutState_;
    StaticStateMachine<VornhelmJournal> stateMachine_;
};
