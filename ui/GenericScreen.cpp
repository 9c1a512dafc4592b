/*
 * Drives a layout through new, show delay, showing, shown, hide delay, hiding and hidden. show and
 * hide only set the state and install the matching transition as a modifier; each update counts
 * the delay down, starts the transition, then waits for it to finish. setInteractive turns input
 * on only for a modal screen that is new or shown, so input returns when a show completes.
 * setModal registers the screen with the scene's input stack, and leaveInputStack undoes those
 * registrations.
 */
#include "ui/GenericScreen.h"

#include "engine/Scene.h"
#include "engine/UpdateContext.h"

namespace {

// Set on construction, show and hide; what the player sees is governed separately through the
// mask's visible bit.
constexpr uint32_t kShownFlags = engine::Component::FLAG_VISIBLE | engine::Component::FLAG_NEEDS_UPDATE |
                                 engine::Component::FLAG_ALWAYS_UPDATED;

} // namespace

GenericScreen::GenericScreen()
{
    init();
}

GenericScreen::GenericScreen(const std::string& path, Theme* theme) : ScreenLayout(path, theme)
{
    init();
}

void GenericScreen::init()
{
    setShownFlags();
    state_ = STATE_NEW;
    setModal(false, false, false, false);
}

GenericScreen::~GenericScreen()
{
    // Leaves the input structures before detaching the transitions, so the scene's input owners
    // and always-input set no longer hold the screen.
    leaveInputStack();
    detach(showTransition_.get(), this);
    detach(hideTransition_.get(), this);
}

std::string GenericScreen::getClassName() const
{
    return "GenericScreen";
}

bool GenericScreen::isFinished()
{
    return state_ == STATE_HIDDEN;
}

void GenericScreen::setShownFlags()
{
    setFlags(kShownFlags);
}

void GenericScreen::detach(Transition* transition, GenericScreen* from)
{
    if (!transition)
        return;
    // A transition already retargeted elsewhere keeps its target; it is only taken off this
    // screen's modifiers.
    if (transition->getTarget() == from)
        transition->setTarget(nullptr);
    from->removeModifier(transition);
}

void GenericScreen::leaveInputStack()
{
    engine::Scene* scene = engine::getScene();
    if (!scene)
        return;
    scene->removeInputOwner(this);
    scene->revokeInputAlways(this);
    scene->clearInputStackText();
}

// --- transitions and states ---------------------------------------------------------------

void GenericScreen::setTransitions(Transition* show, Transition* hide)
{
    detach(showTransition_.get(), this);
    detach(hideTransition_.get(), this);
    showTransition_ = show;
    hideTransition_ = hide;
    if (showTransition_)
        showTransition_->setTarget(this);
    if (hideTransition_)
        hideTransition_->setTarget(this);
    // Ends in the pre-show state: show transition on at progress 0, input off.
    prepareShow();
}

void GenericScreen::setDelay(float seconds)
{
    delay_ = seconds;
}

void GenericScreen::prepareShow()
{
    if (hideTransition_)
        removeModifier(hideTransition_.get());
    if (showTransition_) {
        addModifier(showTransition_.get());
        showTransition_->setProgress(0.0f);
    }
    setInteractive(false);
}

void GenericScreen::show()
{
    prepareShow();
    delayRemaining_ = delay_;
    state_ = STATE_SHOW_DELAY;
    setShownFlags();
    start();
}

void GenericScreen::hide(bool keepInput)
{
    // stop runs even when already hidden; only after it does the call end early.
    stop();
    if (state_ == STATE_HIDDEN)
        return;
    if (showTransition_)
        removeModifier(showTransition_.get());
    if (hideTransition_) {
        addModifier(hideTransition_.get());
        // The hide runs backward from 1, the reverse of the show's forward run from 0.
        hideTransition_->setProgress(1.0f);
    }
    delayRemaining_ = delay_;
    state_ = STATE_HIDE_DELAY;
    setShownFlags();
    setInteractive(false);
    if (!keepInput)
        leaveInputStack();
}

bool GenericScreen::isIdle() const
{
    return state_ != STATE_SHOW_DELAY && state_ != STATE_SHOWING && state_ != STATE_HIDE_DELAY &&
           state_ != STATE_HIDING;
}

int GenericScreen::getState() const
{
    return state_;
}

float GenericScreen::getShowDuration() const
{
    return showTransition_ ? showTransition_->getDuration() : 0.0f;
}

float GenericScreen::getHideDuration() const
{
    return hideTransition_ ? hideTransition_->getDuration() : 0.0f;
}

void GenericScreen::update(engine::UpdateContext* context)
{
    // A null context counts as a zero step, so the delays do not advance.
    const float step = context ? context->timeStep : 0.0f;
    switch (state_) {
    case STATE_SHOW_DELAY:
        delayRemaining_ -= step;
        // Strictly below zero: delay 0.5 at step 0.2 goes 0.3, 0.1, -0.1 and the transition starts
        // on the third update.
        if (delayRemaining_ < 0.0f) {
            if (showTransition_)
                showTransition_->start(Transition::FORWARD);
            state_ = STATE_SHOWING;
        }
        break;
    case STATE_SHOWING:
        // Without a transition the screen shows at once by clearing its visibility mask.
        if (!showTransition_ || showTransition_->isFinished()) {
            if (showTransition_)
                removeModifier(showTransition_.get());
            else
                clearMaskFlags(FLAG_VISIBLE);
            state_ = STATE_SHOWN;
            // The state is set first because setInteractive enables input only in a settled state.
            setInteractive(modal_);
        }
        break;
    case STATE_HIDE_DELAY:
        delayRemaining_ -= step;
        if (delayRemaining_ < 0.0f) {
            setInteractive(false);
            if (hideTransition_)
                hideTransition_->start(Transition::BACKWARD);
            state_ = STATE_HIDING;
        }
        break;
    case STATE_HIDING:
        if (!hideTransition_ || hideTransition_->isFinished()) {
            if (hideTransition_)
                removeModifier(hideTransition_.get());
            else
                setMaskFlags(FLAG_VISIBLE);
            state_ = STATE_HIDDEN;
        }
        break;
    default:
        break;
    }
    // The layout's own update runs after the state machine on every call.
    ScreenLayout::update(context);
}

// --- input --------------------------------------------------------------------------------

void GenericScreen::setInteractive(bool on)
{
    const bool settled = state_ == STATE_NEW || state_ == STATE_SHOWN;
    // A non-modal screen never takes input, whatever on says.
    ScreenLayout::setInteractive(on && modal_ && settled);
    if (engine::Scene* scene = engine::getScene())
        scene->clearInputStackText();
}

void GenericScreen::setModal(bool modal, bool newLayer, bool always, bool release)
{
    modal_ = modal;
    engine::Scene* scene = engine::getScene();
    if (scene) {
        // With release set the screen gives up its place in the input stack even when modal, while
        // modal_ still records the flag.
        if (modal && !release) {
            if (always) {
                scene->allowInputAlways(this);
            } else {
                // The layer is pushed before the owner is added, so the screen joins the freshly
                // pushed layer.
                if (newLayer)
                    scene->pushInputLayer();
                scene->addInputOwner(this);
            }
        } else {
            leaveInputStack();
        }
    }
    setInteractive(modal_);
}

// --- elements -----------------------------------------------------------------------------

engine::Component* GenericScreen::hideElement(const std::string& name)
{
    engine::Component* element = findComponent(name);
    // Setting the mask's visible bit hides the element without touching its own flags.
    if (element)
        element->setMaskFlags(FLAG_VISIBLE);
    return element;
}

engine::Component* GenericScreen::showElement(const std::string& name)
{
    engine::Component* element = findComponent(name);
    if (element)
        element->clearMaskFlags(FLAG_VISIBLE);
    return element;
}
