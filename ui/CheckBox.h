// A button with a checked flag that every completed click toggles, shown by
// four images: unchecked and checked, each plain and hovered (the hovered
// look also stands for the pressed one).
#pragma once

#include "ui/ButtonBase.h"
#include "ui/Selector.h"

class CheckBox : public ButtonBase {
public:
    CheckBox() = default;
    ~CheckBox() override = default;

    std::string getClassName() const override;
    void refreshLook() override;
    // Toggles, shows the new look, then signals: a slot reads the new value.
    void fireClick() override;

    // False (and nothing changed) without the unchecked or the checked
    // surface; a missing hovered surface repeats the plain one. Unchecks.
    virtual bool setImages(engine::Surface* unchecked, engine::Surface* uncheckedOver, engine::Surface* checked,
                           engine::Surface* checkedOver);
    virtual bool isChecked() const;
    virtual void setChecked(bool checked);
    virtual void refreshCheckLook();

    Selector* getSelector() const { return selector_.get(); }

private:
    bool checked_ = false;
    RefPtr<Selector> selector_;  // a child
};
