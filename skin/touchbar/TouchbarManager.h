#pragma once

#include "skin/touchbar/Touchbar.h"

#include <memory>

namespace maquillage
{

class LayoutManager;

/** The touch bars of a skin, built from its touch bar documents: documents that arrive before the window
    has a peer wait, in order, until it has one. Scripts switch the bar the window offers by name. Message
    thread. */
class TouchbarManager
{
public:
    /** No bars; their nodes go to the layout manager's maps. */
    explicit TouchbarManager (LayoutManager& layout);

    /** Deletes the bars, the last first. */
    virtual ~TouchbarManager();

    /** Stores the window's peer; with one, builds every waiting document in arrival order, then forgets
        them. */
    void setPeer (juce::ComponentPeer* newPeer);

    /** Whether a peer is set. */
    bool hasPeer() const noexcept { return peer != nullptr; }

    /** Keeps the document waiting without a peer; with one builds its bar, unless the text is no document
        or its root's features rule it out. */
    void addTouchbar (const juce::String& text);

    /** Deactivates, then activates again, every bar of the name, in order; others stay as they are. */
    void setActiveTouchbar (const juce::String& name);

    /** The name of the flagged bar nearest its window; when none sits in a chain, the first flagged one
        in build order; "" when none is flagged. */
    juce::String getActiveTouchbar() const;

    /** Deletes the bars, the last first, keeping the peer and the waiting documents. */
    void clear();

    /** The bars, in build order. */
    int getNumTouchbars() const noexcept { return bars.size(); }
    Touchbar* getTouchbar (int index) const noexcept { return bars[index]; }

    /** The first bar of the name, or null. */
    Touchbar* findTouchbar (const juce::String& name) const;

    /** The documents waiting for a peer. */
    const juce::StringArray& getPendingDocuments() const noexcept { return pending; }

private:
    std::unique_ptr<Touchbar> createTouchbar (const juce::XmlElement& element);
    void addItem (Touchbar& bar, const juce::XmlElement& element);

    LayoutManager& layout;
    juce::ComponentPeer* peer = nullptr;
    juce::OwnedArray<Touchbar> bars;
    juce::StringArray pending;

    JUCE_DECLARE_NON_COPYABLE (TouchbarManager)
};

} // namespace maquillage
