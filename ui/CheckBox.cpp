/*
 * A check box whose selector child holds four images at indices 0 to 3: unchecked, unchecked
 * hovered, checked and checked hovered. The shown index is derived from the checked flag and the
 * hover state.
 */
#include "ui/CheckBox.h"

#include "engine/Image.h"
#include "ui/Selector.h"

std::string CheckBox::getClassName() const
{
    return "Checkbox";
}

bool CheckBox::setImages(engine::Surface* unchecked, engine::Surface* uncheckedOver, engine::Surface* checked,
                         engine::Surface* checkedOver)
{
    if (!unchecked || !checked)
        return false;
    setFlags(FLAG_VISIBLE);
    if (selector_)
        removeChild(selector_.get());
    selector_ = new Selector;
    addChild(selector_.get());
    addLookImage(selector_.get(), unchecked);
    addLookImage(selector_.get(), uncheckedOver ? uncheckedOver : unchecked);
    addLookImage(selector_.get(), checked);
    addLookImage(selector_.get(), checkedOver ? checkedOver : checked);
    setFlags(FLAG_INTERACTIVE);
    selector_->updateBounds();
    updateBounds();
    // Index 0 is shown first, then setChecked selects again from the current state.
    selector_->select(0, 0.0f, false);
    setChecked(false);
    return true;
}

bool CheckBox::isChecked() const
{
    return checked_;
}

void CheckBox::setChecked(bool checked)
{
    checked_ = checked;
    refreshCheckLook();
}

void CheckBox::refreshCheckLook()
{
    if (!selector_)
        return;
    const bool hovered = state_ == STATE_OVER || state_ == STATE_ACTIVE;
    // Example: checked while over or pressed gives 2 + 1 = 3, the checked hovered image; unchecked
    // and idle gives 0.
    selector_->select((checked_ ? 2 : 0) + (hovered ? 1 : 0), 0.0f, false);
}

void CheckBox::refreshLook()
{
    refreshCheckLook();
}

void CheckBox::fireClick()
{
    checked_ = !checked_;
    refreshCheckLook();
    clicked.emit(this);
}
