/*
 * Keeps one coin stack of the scale: the coins laid on it as images, the coin and acid flights
 * aimed at it, and its acid. Flights call addCoin or landAcid when they arrive. The scale's update
 * calls updateAcid and then updateFlights each frame. Acid eats one top coin per acidTimerPerCoin
 * seconds until its coin allowance runs out or the stack is empty. Counts go to the scale's tally,
 * and every change calls the scale's markChanged.
 */
#include "source/game/hud/CoinScaleStack.h"

#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "resources/Theme.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/CoinScaleStackClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IGameLevel.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/ScaleCoinFlip.h"
#include "resources/ThemedImage.h"

#include <algorithm>

namespace {

float randomIn(const std::pair<float, float>& range)
{
    return range.first + static_cast<float>(engine::rand()) / 32767.0f * (range.second - range.first);
}

} // namespace

CoinScaleStack::CoinScaleStack(CoinScale* scale, const CoinScaleStackClass* description)
    : scale_(scale), description_(description)
{
    // Reserves room for maxItems coins, treating a negative value as 0.
    coins_.reserve(static_cast<std::size_t>(std::max(description->maxItems, 0)));
    getSceneItem()->setName("CoinScaleStack");
    coinContainer_ = new engine::Container("CoinScaleStack Coins");
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->addChild(coinContainer_.get());
}

CoinScaleStack::~CoinScaleStack()
{
    flights_.clear();
    acidFlights_.clear();
}

float CoinScaleStack::getHeight() const
{
    return static_cast<float>(description_->itemHeight) * static_cast<float>(coins_.size());
}

void CoinScaleStack::addCoin(const std::string& type, int variant, float value)
{
    // The bounds span the container's upward offset, so coins stack up from the stack's origin.
    // For example, with the -400 offset from createStacks and an itemHeight of 10, the fourth coin
    // sits at 400 - 30 = 370.
    coinContainer_->setLocalBounds(-50.0f, 0.0f, 50.0f, -coinContainer_->getPosition().y);
    engine::Surface* frame = scale_->coinFrame(type, variant);
    if (!frame) {
        ++scale_->coinTally().lost;
        return;
    }
    const engine::Rect<float>& bounds = coinContainer_->getLocalBounds();
    RefPtr<engine::Image> image = new engine::Image(frame);
    // Only the width varies, within the description's range; the height keeps scale 1.
    image->setScale(randomIn(description_->coinXScaleRange), 1.0f);
    const float x = randomIn(description_->coinXOffsetRange);
    image->setPosition(x, (bounds.bottom - bounds.top) - getHeight());
    coinContainer_->addChild(image.get());
    coins_.push_back({type, variant, value, image});
    ++scale_->coinTally().landed;
    scale_->onCoinLanded(this);
    // The glob is moved up to sit on the new top coin.
    if (coinsToEat_ > 0 && acidGlob_)
        placeGlob();
}

bool CoinScaleStack::takeTopCoin(std::string& type, engine::Vector2<float>& position, int& value)
{
    if (coins_.empty())
        return false;
    const Coin& top = coins_.back();
    type = top.type;
    position = top.image->getPositionIn(nullptr);
    // The coin's float value is truncated to an int.
    value = static_cast<int>(top.value);
    removeTopCoin();
    ++scale_->coinTally().taken;
    return true;
}

void CoinScaleStack::removeTopCoin()
{
    // The image is held here because popping the coin drops the vector's reference before the
    // image is removed from its parent.
    RefPtr<engine::Image> image = coins_.back().image;
    coins_.pop_back();
    if (engine::Container* parent = image->getParent())
        parent->removeChild(image.get());
    changed_ = true;
    scale_->markChanged();
}

void CoinScaleStack::addFlight(ScaleCoinFlip* flip, bool acid)
{
    (acid ? acidFlights_ : flights_).push_back(flip);
}

void CoinScaleStack::updateFlights(float seconds)
{
    for (std::list<RefPtr<ScaleCoinFlip>>* list : {&flights_, &acidFlights_}) {
        // Landing may change the lists (acid may end): run over a copy.
        const std::list<RefPtr<ScaleCoinFlip>> running = *list;
        for (const RefPtr<ScaleCoinFlip>& flip : running)
            if (flip->update(seconds)) {
                list->remove(flip);
                // A flight that laid no coin still leaves the coins expected.
                scale_->markChanged();
            }
    }
}

void CoinScaleStack::placeGlob()
{
    acidGlob_->setPosition(0.0f, -getHeight());
}

void CoinScaleStack::landAcid()
{
    auto* item = dynamic_cast<engine::Container*>(getSceneItem());
    const CoinScaleClass* scaleClass = scale_->getDataClass();
    // The glob and its effect are built once per stack and reused for later acid.
    if (!acidGlob_) {
        acidGlob_ = new engine::Container("Acid Glob on Stack");
        IVornhelmApp* app = getVornhelmApp();
        Theme* theme = app ? app->getTheme() : nullptr;
        if (theme && !scaleClass->acidOnCoinsImg.empty() && theme->getSurface(scaleClass->acidOnCoinsImg, true)) {
            RefPtr<ThemedImage> glob = new ThemedImage(scaleClass->acidOnCoinsImg);
            acidGlob_->addChild(glob.get());
        }
        if (app && !scaleClass->acidFx.empty())
            app->spawnEffect(scaleClass->acidFx, acidGlob_.get());
    }
    // On top of the stack's coins.
    if (engine::Container* parent = acidGlob_->getParent())
        parent->removeChild(acidGlob_.get());
    if (item)
        item->addChild(acidGlob_.get());
    placeGlob();

    scale_->registerAcid(this);
    // Acid adds to the coins still to eat. The timer is only restarted when it is not already
    // running, so a second glob does not delay the next bite.
    coinsToEat_ += scaleClass->acidEatCoins;
    if (acidTimer_ <= 0.0f)
        acidTimer_ = scaleClass->acidTimerPerCoin;
    if (IVornhelmApp* app = getVornhelmApp(); app && !scaleClass->acidLandSound.empty())
        app->playSound(scaleClass->acidLandSound, 1.0f, 1.0f);
}

void CoinScaleStack::updateAcid(float seconds)
{
    // Nothing to do until acid lands.
    if (coinsToEat_ <= 0 && acidTimer_ <= 0.0f)
        return;
    acidTimer_ -= seconds;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    IGameLevel* level = manager ? manager->currentLevel() : nullptr;
    // Acid ends when the stack runs out of coins or of coins to eat, when there is no current
    // level, or when the level has finished.
    if (coinsToEat_ > 0 && !coins_.empty() && level) {
        if (level->isFinished()) {
            endAcid();
        } else if (acidTimer_ <= 0.0f) {
            --coinsToEat_;
            if (coinsToEat_ >= 0) {
                const CoinScaleClass* scaleClass = scale_->getDataClass();
                if (IVornhelmApp* app = getVornhelmApp(); app && !scaleClass->acidChompSound.empty())
                    app->playSound(scaleClass->acidChompSound, 1.0f, 1.0f);
                removeTopCoin();
                ++scale_->coinTally().eaten;
                if (coinsToEat_ >= 1 && acidGlob_)
                    placeGlob();
            }
            // The timer restarts after every bite, so bites come once per acidTimerPerCoin
            // seconds.
            acidTimer_ = scale_->getDataClass()->acidTimerPerCoin;
        }
    } else {
        endAcid();
    }
    changed_ = false;
}

void CoinScaleStack::endAcid()
{
    acidTimer_ = 0.0f;
    coinsToEat_ = 0;
    // Only a glob still attached unregisters, so the scale hears of each acid's end once even when
    // endAcid runs again.
    if (!acidGlob_ || !acidGlob_->getParent())
        return;
    acidGlob_->getParent()->removeChild(acidGlob_.get());
    scale_->unregisterAcid(this);
    acidFlights_.clear();
}

void CoinScaleStack::setAcidActive(bool active)
{
    acidActive_ = active;
    // Turning acid off ends any acid now running; turning it on starts none.
    if (!active)
        endAcid();
}
