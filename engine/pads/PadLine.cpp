/*
 * Drives a row of pads through one on/off control. Reading it polls the pads and stores nothing;
 * pressing it takes the same reading first, then sends a press and a release to each pad that
 * still has to change. The constructor registers the control before any pad exists in the row, so
 * pads are appended afterwards, in column order.
 */
#include "engine/pads/PadLine.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"
#include "engine/pads/PadSession.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/MethodValueControl.h"

namespace torvane_engine
{

std::atomic<bool> PadLine::toggleRunning{false};

PadLine::ToggleScope::ToggleScope() noexcept
    : owner (!toggleRunning.exchange (true, std::memory_order_acq_rel))
{
}

PadLine::ToggleScope::~ToggleScope()
{
    // Only the scope that raised the flag lowers it, so an inner scope that ends leaves the outer
    // toggle's flag up.
    if (owner)
        toggleRunning.store (false, std::memory_order_release);
}

PadLine::PadLine (PadSession& padSession, DeviceMapper* mapper, int lineRow)
    : control::Controlled (nullptr), session (padSession), deviceMapper (mapper), row (lineRow)
{
    const auto device = static_cast<uint32_t> (static_cast<juce::uint8> (row + 1));
    setAddress (4, device, "Line");
    addControl (
        new control::LogicMethodValueControl<PadLine> (this, &PadLine::getLineState, &PadLine::pressLine),
        lineStateControl, "LineState", "Line State", control::ControlInfo::Direction::inOut);
    if (auto* centre = session.getServices().getControlCenter())
        centre->registerControllable (*this);
    if (deviceMapper != nullptr)
        deviceMapper->registerControlled (*this, 4, device);
}

PadLine::~PadLine() = default;

void PadLine::addPad (Pad* pad)
{
    if (pad != nullptr)
        pads.push_back (pad);
}

// Caps the row at the session's columns: 8 pads with 5 columns give 5, and the last 3 are neither
// read nor pressed.
int PadLine::consideredCount() const
{
    return juce::jlimit (0, static_cast<int> (pads.size()), session.getColumnCount());
}

bool PadLine::getLineState() const
{
    // An empty row, or one with only holdLoop pads, falls through the loop and reads as true.
    const int count = consideredCount();
    for (int i = 0; i < count; ++i)
    {
        const auto& pad = *pads[(size_t)i];
        if (pad.getPlayMode() == PadPlayMode::holdLoop)
            continue;
        const bool playing = pad.isPlaying();
        if (!playing && !pad.isStartPending())
            return false;
        if (playing && pad.isQuantizePending())
            return false;
    }
    return true;
}

bool PadLine::setLineState (bool pressed)
{
    if (!session.canPlayFromUser())
        return false;
    if (!pressed)
        return true;

    const ToggleScope toggle;
    // Read once before the loop, because the presses change what getLineState returns. With one of
    // three pads playing it is false and the two idle pads are pressed; with all three playing it
    // is true and all are pressed.
    const bool current = getLineState();
    const int count = consideredCount();

    const int lockedKind = count > 0 ? pads.front()->getGridKind() : -1;
    if (lockedKind != -1)
        session.setFocusLocked (lockedKind, true);
    session.setClockStartHold (true);

    for (int i = 0; i < count; ++i)
    {
        auto& pad = *pads[(size_t)i];
        if (pad.getPlayMode() == PadPlayMode::holdLoop)
            continue;
        const bool startPending = pad.isStartPending();
        const bool otherPending = pad.isQuantizePending() && !startPending;
        const bool lit = (pad.isPlaying() || startPending) && !otherPending;
        if (lit != current)
            continue;
        pad.cancelQuantizedRequest();
        pad.setState (true);
        pad.setState (false);
    }

    if (lockedKind != -1)
        session.setFocusLocked (lockedKind, false);
    session.focusPad (1, row + 1);
    session.setClockStartHold (false);
    return current;
}

} // namespace torvane_engine
