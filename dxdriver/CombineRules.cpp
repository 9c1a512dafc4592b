/*
 * Turns a blit mode known only at run time into its compile-time rule object, built from the mode
 * argument and applied to a single pixel.
 */
#include "dxdriver/CombineRules.h"

namespace dxdriver {

namespace {

template <BlitMode M>
uint32_t applyRule(uint32_t d, uint32_t s, const ModeArg& arg, int64_t c, int64_t r)
{
    const CombineRule<M> rule(arg);
    rule(d, s, c, r);
    return d;
}

} // namespace

uint32_t combinePixel(BlitMode mode, uint32_t d, uint32_t s, const ModeArg& arg, int64_t c, int64_t r)
{
    switch (mode) {
#define DXDRIVER_RULE_CASE(name) \
    case BlitMode::name:         \
        return applyRule<BlitMode::name>(d, s, arg, c, r);
        DXDRIVER_BLIT_MODES(DXDRIVER_RULE_CASE)
#undef DXDRIVER_RULE_CASE
    }
    // Reached only for a value outside the enumerators; the destination comes back as it was.
    return d;
}

} // namespace dxdriver
