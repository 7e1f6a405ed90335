#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The Touch Bar documents of a skin. Linux has no Touch Bar: the manager keeps the documents, waiting ones
    until a window peer is set, with each bar's name and whether it is active, so that scripts asking for the
    active bar get the same answers. Message thread. */
class TouchbarManager
{
public:
    /** Forgets every bar (waiting documents stay). */
    void clear() { bars.clear(); }

    /** Keeps the document waiting without a peer, else makes a bar of it. */
    void loadTouchbar (const juce::String& text);

    /** Stores the peer; with one, makes the bars of every waiting document. */
    void setPeer (juce::ComponentPeer* newPeer);

    /** Whether a peer is set. */
    bool hasPeer() const noexcept { return peer != nullptr; }

    /** The name of the first active bar, or "". */
    juce::String getActiveTouchbar() const;

    /** Deactivates, then activates again, every bar of the name; others stay as they are. */
    void setActiveTouchbar (const juce::String& name);

    /** The number of bars made. */
    int getNumTouchbars() const noexcept { return bars.size(); }

private:
    struct Bar
    {
        juce::String name;
        bool active = false;
    };

    juce::ComponentPeer* peer = nullptr;
    juce::StringArray waiting;
    juce::Array<Bar> bars;
};

} // namespace maquillage
