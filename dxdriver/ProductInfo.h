// The program's version strings: product name, product version and special
// build. The build sets them (VH_PRODUCT_NAME, VH_PRODUCT_VERSION,
// VH_SPECIAL_BUILD); tests hand the engine their own.
#pragma once

#include <string>

namespace dxdriver {

struct ProductInfo {
    std::string productName;
    std::string productVersion;
    std::string specialBuild;

    // The strings compiled into this build.
    static ProductInfo fromBuild();
};

} // namespace dxdriver
