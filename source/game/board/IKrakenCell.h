// A kraken cell as the level sees it when a coin flies to the coin scale:
// whether it takes the coin now, and taking the coin's image.
#pragma once

namespace engine {
class Component;
}
class IGameCell;

class IKrakenCell {
public:
    // A reserved place; nothing calls it.
    virtual void reservedHook() {}
    virtual IGameCell* asGameCell() = 0;
    virtual bool wantsCoin() = 0;
    virtual void suckCoin(engine::Component* coin) = 0;

protected:
    ~IKrakenCell() = default;
};
