#pragma once

#include "foundation/vice/BitFlags.h"

namespace brio
{

/** What a recorder is doing, as its listeners see it after every refresh. A plain value. */
struct RecorderState
{
    bool recording = false;
    vice::BitFlags stems;
    bool waitingForSignal = false;
};

} // namespace brio
