// A pot that can hold and receive cells: its contents can be set, released,
// or switched for new ones that fade over the old.
#pragma once

class IPot;
class IPotContents;

class IHostPot {
public:
    virtual bool switchContents(IPotContents* contents, float fadeSpeed) = 0;
    virtual bool switchContentsNow(IPotContents* contents) = 0;
    virtual void setContents(IPotContents* contents) = 0;
    virtual void releaseContents() = 0;
    virtual IPot* asPot() = 0;

protected:
    ~IHostPot() = default;
};
