// The data class of the HUD's coin scale (the "coinscale" element): the tray's
// spring tuning, the names of its layout items, sounds and effects, the acid
// that eats coins, its tooltip, and the descriptions of its coin stacks.
#pragma once

#include "engine/Object.h"
#include "source/data/CoinScaleStackClass.h"
#include "source/data/IBaseDataClass.h"

#include <string>
#include <vector>

class CoinScaleClass : public engine::Object, public IBaseDataClass {
public:
    ~CoinScaleClass() override = default;

    // A new coin scale of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    // The item name, for the scale's error texts.
    std::string name;
    std::string layout;
    std::string trayGroup;
    std::string trayLowerBound;
    std::string coinsTextItem;
    std::string coinLandSound;
    float accel = 500.0f;
    float trayWeight = 1.0f;
    float springConstantMult = 5.0f;
    float acidTimerPerCoin = 0.5f;
    std::string acidLandSound;
    std::string acidEatSound;
    std::string acidChompSound;
    std::string acidOnCoinsImg;
    std::string acidFx;
    std::string acidThrowFx;
    int acidEatCoins = 4;
    std::string coinScaleTooltip;
    int tooltipOnNumCoins = 0;
    // In element order, inherited ones first.
    std::vector<CoinScaleStackClass> stacks;
};
