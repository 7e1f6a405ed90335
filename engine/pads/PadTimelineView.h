#pragma once

#include "engine/pads/AdsrSettings.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace torvane_engine
{

class FocusedPad;

/** The pad editor's timeline as a focused pad feeds it: the pad it edits through, the shown pad's region,
    media, direction and envelope, the edited envelope property, the edit-loop switch and the play
    position. The skin's timeline widget implements it; the focused pad owns the one it is given.

    Every call comes on the message thread. */
class PadTimelineView
{
public:
    virtual ~PadTimelineView() = default;

    /** The focused pad whose pad operations the timeline calls (it forwards them to the pad it shows). */
    virtual void setPad (FocusedPad* pad) = 0;

    /** The shown pad's edit-loop region: its start and length as fractions of the media. */
    virtual void setRegion (double start, double length) = 0;

    /** The shown pad's media: its path and whether it is video, silent or a MIDI sequence. */
    virtual void setSource (const juce::String& path, bool video, bool silent, bool sequence) = 0;

    /** Whether the shown pad plays backwards. */
    virtual void setReversed (bool reversed) = 0;

    /** A copy of the shown pad's edited envelope. */
    virtual void setEnvelope (const AdsrSettings& envelope) = 0;

    /** Whether the shown pad's envelope can be edited here. */
    virtual void setEnvelopeEditingEnabled (bool enabled) = 0;

    /** The envelope property edited: 0 start, 1 end, 2 attack, 3 decay, 4 sustain, 5 release. */
    virtual void setSelectedProperty (int property) = 0;

    /** Region editing over the whole media instead of the envelope editor. */
    virtual void setEditLoopBpmMode (bool on) = 0;

    /** The shown pad's play position, 0..1. */
    virtual void setPlayPosition (double position) = 0;

    /** Where focused pads get their timelines and how skins find them: filled by the layer that builds the
        widgets and the layout manager; until then both are empty and focused pads have no timeline. */
    struct Hooks
    {
        /** Makes the timeline of a focused pad. */
        std::function<std::unique_ptr<PadTimelineView> (FocusedPad&)> makeTimeline;

        /** Makes the timeline (still owned by its focused pad) placeable by skins under the type name. */
        std::function<void (PadTimelineView&, const juce::String& typeName)> registerComponentType;

        /** The process's hooks. Message thread. */
        static Hooks& get()
        {
            static Hooks hooks;
            return hooks;
        }
    };
};

} // namespace torvane_engine
