#pragma once

namespace torvane_engine
{

class AdsrParameters;

/** What the pad timeline editor asks of the focused pad that feeds it: the edits go to the pad it shows,
    the figures come from that pad. The focused pad implements it; tests use a double. Message thread. */
class PadTimelineOwner
{
public:
    virtual ~PadTimelineOwner() = default;

    /** Sends an edited envelope to the shown pad. Message thread. */
    virtual void setEnvelope (const AdsrParameters& parameters) = 0;

    /** Sets the shown pad's edit-loop region (fractions of its media). Message thread. */
    virtual void setLoopRegion (double start, double end) = 0;

    /** The shown pad's media duration in ms, 0 without media. Message thread. */
    virtual double getMediaDurationMs() const = 0;

    /** The shown pad's "MediaBpm" control value, 0 without a tempo. Message thread. */
    virtual double getMediaBpm() const = 0;

    /** The media length in ms of the shown pad's audio processor, 0 without one. Message thread. */
    virtual double getProcessorTotalLengthMs() const = 0;

    /** Selects the envelope property being edited (the "SelectADSR" control: 0 start, 1 end, 2 attack, 3
        decay, 4 sustain level, 5 release); the focused pad then calls the timeline's setSelectedProperty.
        Message thread. */
    virtual void selectAdsrProperty (int property) = 0;

    /** The palette index of the drum pad of that index (PadTimeline::paletteIndexOfPad gives it for a
        pad), -1 when the drum grid has no such pad. Message thread. */
    virtual int getDrumPadPaletteIndex (int padIndex) const = 0;
};

} // namespace torvane_engine
