#pragma once

#include <juce_core/juce_core.h>

namespace torvane_engine
{

/** What the new pack dialog needs of the Session: the current pack's grid size, tempo, key and quantize
    values (the new pack's defaults), and making a pack current. The signatures are those of the Session's
    other faces (the pads' and the imports'), so one set of overrides serves them all. The Session
    implements it; tests give a double. */
class CurrentPackSession
{
public:
    virtual ~CurrentPackSession() = default;

    /** The current pack's column count, 0 without a current pack. Message thread. */
    virtual int getColumnCount() const = 0;

    /** The current pack's row count, 0 without a current pack. Message thread. */
    virtual int getRowCount() const = 0;

    /** The current pack's tempo, 0 without a pack. Message thread. */
    virtual double getPackBpm() const = 0;

    /** The current pack's key id, 0 without a pack. Message thread. */
    virtual juce::int64 getPackKeyId() const = 0;

    /** The current pack's quantize in beats, 4 without a pack. Message thread. */
    virtual double getPackQuantize() const = 0;

    /** The current pack's drum quantize in beats, 0.125 without a pack. Message thread. */
    virtual double getPackDrumQuantize() const = 0;

    /** Makes the pack row with that id current; nothing for a missing row or the current pack. Any thread. */
    virtual void setSamplePackId (juce::int64 packId) = 0;
};

} // namespace torvane_engine
