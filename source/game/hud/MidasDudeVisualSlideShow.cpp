/*
 * Steps through the definition's slideShow names in update, showing each picture for the
 * definition's lifetime. After the last picture, a new play starts or, with no plays left, done is
 * sent on every update. Pictures are built once per name and cached in pictures_, so repeated
 * names and later plays reuse the same image.
 */
#include "source/game/hud/MidasDudeVisualSlideShow.h"

#include "engine/Container.h"
#include "resources/ThemedImage.h"
#include "source/data/MidasDudeVisualClass.h"

MidasDudeVisualSlideShow::MidasDudeVisualSlideShow(const MidasDudeVisualClass* definition)
    : MidasDudeVisual(definition), playsLeft_(definition ? definition->repeatCount : 1.0f)
{
}

MidasDudeVisualSlideShow::~MidasDudeVisualSlideShow() = default;

void MidasDudeVisualSlideShow::restart()
{
    // Unlike the base, the time left is set to a fixed value. A zero countdown makes the next
    // update with a positive step show the first picture at once.
    timeLeft_ = 10000.0f;
    pictureCountdown_ = 0.0f;
    cursor_ = 0;
    playsLeft_ -= 1.0f;
}

void MidasDudeVisualSlideShow::update(float dt)
{
    if (!definition_)
        return;
    pictureCountdown_ -= dt;
    if (pictureCountdown_ < 0.0f) {
        // An empty slide show goes straight to this end check on every expired countdown.
        if (cursor_ >= definition_->slideShow.size()) {
            if (playsLeft_ <= 0.0f)
                done();
            else
                restart();
        } else {
            // Without its group the show shows nothing, at the same pace.
            pictureCountdown_ = definition_->lifetime;
            if (engine::Container* group = findGroup()) {
                if (picture_)
                    group->removeChild(picture_.get());
                const std::string& name = definition_->slideShow[cursor_];
                // operator[] inserts an empty entry for a new name, which is filled just below.
                RefPtr<ThemedImage>& cached = pictures_[name];
                if (!cached)
                    cached = new ThemedImage(name);
                picture_ = cached;
                group->addChild(picture_.get());
            }
            ++cursor_;
        }
    }
    // The current picture's mask is cleared on every update, not only when the picture changes.
    if (picture_)
        picture_->clearMaskFlags(engine::Component::FLAG_VISIBLE);
}

void MidasDudeVisualSlideShow::stop()
{
    if (picture_)
        picture_->setMaskFlags(engine::Component::FLAG_VISIBLE);
    MidasDudeVisual::stop();
}
