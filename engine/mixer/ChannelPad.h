#pragma once

namespace torvane_engine
{

class Pad;
class PadAudioProcessor;

/** One pad of a column as its mixer channel drives it: binding to the group's pad processor, the play
    state, the quantised stop, the colour outputs and the settings the session hands down. The session
    wraps each grid pad in one; deleting the wrapper deletes the pad it stands for. Message thread unless
    said otherwise. */
class ChannelPad
{
public:
    /** Deletes the pad. Message thread. */
    virtual ~ChannelPad() = default;

    /** The pad itself, or null for a pad that is no engine pad (tests). Any thread. */
    virtual Pad* getPad() noexcept = 0;

    /** 0 for a pad of the loop grid, 1 for a drum pad. Any thread. */
    virtual int getKind() const noexcept = 0;

    /** Attaches the pad to its processor in the column's group. */
    virtual void setAudioProcessor (PadAudioProcessor* processor) = 0;

    /** True while the pad plays. Any thread. */
    virtual bool isPlaying() const noexcept = 0;

    /** Cancels a pending start and stops a playing pad at the next point of the quantize type. Control
        threads. */
    virtual void stopWithQuantize (int quantizeType) = 0;

    /** Re-posts the pad's colour outputs from its column's colour. Control threads. */
    virtual void updateColorOutputs() = 0;

    /** The settings passed down by the session. */
    virtual void setOneShotRetrigger (bool on) = 0;
    virtual void setMidiVelocityEnabled (bool on) = 0;
    virtual void setFocusOnPlay (bool on) = 0;
    virtual void updateAdsrSnap() = 0;

    /** Shows the session's beat blink on the pad's State output. */
    virtual void setBeatBlink (bool lit) = 0;
};

} // namespace torvane_engine
