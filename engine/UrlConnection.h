// A connection to a URL, opened on demand; the platform layer implements it.
#pragma once

#include "engine/InputStream.h"
#include "engine/Object.h"

namespace engine {

class UrlConnection : public Object {
public:
    ~UrlConnection() override = default;

    virtual void setUseCache(bool useCache) { useCache_ = useCache; }
    virtual bool getUseCache() const { return useCache_; }
    virtual bool open() = 0;
    // Null when the URL is not open; the same stream on every call.
    virtual InputStream* getInputStream() = 0;

protected:
    bool useCache_ = true;
};

} // namespace engine
