#pragma once

#include "engine/pads/Pad.h"

#include "control/Controlled.h"

#include <atomic>
#include <vector>

namespace torvane_engine
{

class DeviceMapper;
class PadSession;

/** One row of the loop grid as one control, "LineState" (family 4, device row + 1, "Line"): it reads
    whether the whole row plays and, pressed, presses and releases each pad of the row not yet in the
    row's target state (the idle ones when not all play, all of them when all play). It keeps no state of
    its own; it reads its pads each time.

    Threads: the thread that performs the command (message, MIDI); no lock of its own. */
class PadLine : public control::Controlled, public Pad::Listener
{
public:
    /** The id of "LineState". */
    static constexpr juce::uint16 lineStateControl = 2;

    /** The line of the 0-based grid row: registers "LineState" under (4, row + 1) with the control centre
        and the device mapper (may be null). Message thread. */
    PadLine (PadSession& session, DeviceMapper* deviceMapper, int row);

    ~PadLine() override;

    /** Appends the next pad of the row (column order); null is ignored. Message thread, while the session
        builds the lines. */
    void addPad (Pad* pad);

    /** True when every considered pad plays (or waits to start) with nothing else pending. */
    bool getLineState() const;

    /** A press toggles the row; a release does nothing. False when the session refuses play by hand, true
        for a release, else the line state found before the toggle. */
    bool setLineState (bool pressed);

    /** The 0-based grid row. */
    int getRow() const noexcept { return row; }

    /** The pads of the row, in column order. */
    const std::vector<Pad*>& getPads() const noexcept { return pads; }

    /** Whether a line toggle runs (its pads' "State" then acts on the pads themselves). Any thread. */
    static bool isToggleRunning() noexcept { return toggleRunning.load (std::memory_order_acquire); }

    /** Raises "line toggle running" for its life unless it was raised already. */
    class ToggleScope
    {
    public:
        ToggleScope() noexcept;
        ~ToggleScope();
        /** Whether this scope raised the flag (false: a toggle already ran). */
        bool raised() const noexcept { return owner; }

    private:
        bool owner;
    };

private:
    void pressLine (bool pressed) { setLineState (pressed); }
    int consideredCount() const;

    PadSession& session;
    DeviceMapper* deviceMapper;
    const int row;
    std::vector<Pad*> pads;

    static std::atomic<bool> toggleRunning;

    JUCE_LEAK_DETECTOR (PadLine)
};

} // namespace torvane_engine
