/*
 * Fills ProductInfo from the three VH_ macros; the defines below supply any value the build leaves
 * undefined.
 */
#include "dxdriver/ProductInfo.h"

#ifndef VH_PRODUCT_NAME
#define VH_PRODUCT_NAME "Glimmerock"
#endif
#ifndef VH_PRODUCT_VERSION
#define VH_PRODUCT_VERSION "1.0"
#endif
#ifndef VH_SPECIAL_BUILD
#define VH_SPECIAL_BUILD ""
#endif

namespace dxdriver {

ProductInfo ProductInfo::fromBuild()
{
    return ProductInfo{VH_PRODUCT_NAME, VH_PRODUCT_VERSION, VH_SPECIAL_BUILD};
}

} // namespace dxdriver
