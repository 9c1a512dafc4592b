// The journal: a parchment book of pages (story pages, statistics screens,
// high-score tables, credits) stacked in a clipped column that the player
// scrolls a whole view at a time. Each page starts on a multiple of the view
// height (the backing image's height); the names of pages to show again are
// kept in the journal's persisted key. The owner listens to its five signals
// and to the layout's actions.
#pragma once

#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "ui/GenericScreen.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class ClipPane;
class Container;
class PersistKey;
}

class VornhelmJournal : public GenericScreen, public VornhelmPersistedClassInstance<VornhelmJournalClass> {
public:
    // Loads the class's layout with the application's theme and reads back
    // the saved pages (the key may be null). A layout without "scrolltop",
    // "scrollbottom" or "clientarea" is a fatal data error naming the file.
    VornhelmJournal(VornhelmJournalClass* journalClass, engine::PersistKey* key);
    ~VornhelmJournal() override;

    std::string getClassName() const override;

    // Owner-facing signals (no arguments).
    sigslot::signal0 closed;               // the book started closing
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

    // The scroll requests act while the book can scroll (shown, not closing)
    // and jump: the position reaches the target at once.
    void scrollToPage(const engine::Component* page);
    void pageUp();
    void pageDown();
    // Readable, and a page down would move the target.
    bool canPageDown() const;
    // True while the book is shown and not closing.
    bool canScroll() const;
    // Brings the position to the target, moves the pages and refreshes the
    // buttons.
    void scrollStep(float seconds);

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

    // Closes the book: the fade-out of the class starts and closed fires.
    void close();

    // Shows with the class's fade; a book that is not modal yet (not on a
    // menu stack) becomes modal in the scene's top input layer.
    void show() override;
    // The fade-out, then closed (once per showing); unless the input is
    // kept, the book leaves the input stack and stops being modal.
    void hide(bool keepInput) override;
    // Backing, buttons, then the screen's own update; opened fires when the
    // show has finished.
    void update(engine::UpdateContext* context) override;
    // "ok"/"closejournal", "scrollup", "scrolldown" and "scrolldownandok" as
    // requests; every action but "scrolldownandok" while readable also goes
    // out on the layout's action signal.
    void fireAction(const std::string& action) override;

private:
    engine::Component* requireComponent(const std::string& name);
    void buildColumn();
    void readSavedPages();
    void connectAutoActions();
    void placeBacking();
    void refreshButtons();
    void showButton(engine::Component* button, bool show);

    RefPtr<engine::ClipPane> clipPane_;
    RefPtr<engine::Container> pageContainer_;
    RefPtr<engine::Container> backingContainer_;
    RefPtr<engine::Component> backing_[2];
    engine::Container* clientArea_ = nullptr;
    engine::Component* scrollTop_ = nullptr;
    engine::Component* scrollBottom_ = nullptr;
    engine::Component* okButton_ = nullptr;
    engine::Component* upButton_ = nullptr;
    engine::Component* downButton_ = nullptr;

    std::vector<RefPtr<engine::Component>> pages_;
    std::map<const engine::Component*, int> pageTops_;
    std::map<const engine::Component*, int> pageHeights_;
    float scrollPosition_ = 0.0f;
    float scrollTarget_ = 0.0f;
    float contentHeight_ = 0.0f;
    float viewHeight_ = 0.0f;
    float backingHeight_ = 0.0f;
    bool closing_ = false;
    bool wasShown_ = false;
};
