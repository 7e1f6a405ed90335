#pragma once

namespace brio
{

/** What a quantised action calls when its grid point comes. Every operation does nothing by default, so
    a target overrides only the calls it is armed with. Its operations run on the audio thread. */
class QuantizedActionTarget
{
public:
    /** A value call is due, latenessMs after its grid point. Audio thread. */
    virtual void quantizedValueDue (double /*value*/, double /*latenessMs*/) {}

    /** The second half of a value call with follow-up. Audio thread. */
    virtual void quantizedValueFollowUp() {}

    /** A second value call is due, latenessMs after its grid point. Audio thread. */
    virtual void quantizedSecondValueDue (double /*value*/, double /*latenessMs*/) {}

    /** A flag call is due. Audio thread. */
    virtual void quantizedFlagDue (bool /*flag*/) {}

    /** A target call is due; true when done, false to keep the action armed for the next grid point.
        Audio thread. */
    virtual bool quantizedActionDue() { return true; }

protected:
    // Targets are never deleted through this interface.
    ~QuantizedActionTarget() = default;
};

} // namespace brio
