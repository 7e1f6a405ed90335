#pragma once

#include "effects/DJM2000EQPreset.h"

namespace brio
{

/** "DJM EQ + ISO KILLS": the "DJM" bands, with the kill switches tracked and the kill filter bank after the
    equaliser. */
class DJM2000EQISOPreset : public DJM2000EQPreset
{
public:
    DJM2000EQISOPreset() : DJM2000EQPreset (true, true) {}
};

} // namespace brio
