#pragma once

#include "datasources/DataSource.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>

namespace skin_data_testing
{

/** Writes down every notification it hears, in order, with the thread it arrived on. */
struct RecordingListener : maquillage::DataSourceListener
{
    void dataSourceChanged (const maquillage::DataSourceBase*) override { note ("changed"); }
    void selectionChanged (const maquillage::DataSourceBase*) override { note ("selection"); }
    void enablementChanged (const maquillage::DataSourceBase*) override { note ("enablement"); }
    void elementHasBeenDeleted (const maquillage::DataSourceBase*, int index) override
    {
        note ("deleted " + juce::String (index));
    }
    void dataSourceReplaced (const maquillage::DataSourceBase* from,
                             const maquillage::DataSourceBase* to) override
    {
        note ("replaced");
        replacedFrom = from;
        replacedBy = to;
    }
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase*) override { note ("going"); }

    void note (const juce::String& what)
    {
        heard.add (what);
        if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
            offMessageThread = true;
    }

    juce::StringArray heard;
    bool offMessageThread = false;
    const maquillage::DataSourceBase* replacedFrom = nullptr;
    const maquillage::DataSourceBase* replacedBy = nullptr;
};

/** Runs the message loop until every message posted before the call has been delivered: the queue keeps
    posting order, so a marker posted now arrives after them. Message thread. */
inline bool deliverPosted()
{
    struct Marker : juce::MessageListener
    {
        void handleMessage (const juce::Message&) override { arrived = true; }
        bool arrived = false;
    } marker;
    marker.postMessage (new juce::Message());
    return testing_support::waitUntil ([&] { return marker.arrived; });
}

/** An entry whose "default" is text. */
inline juce::PropertySet entryOf (const juce::String& text)
{
    juce::PropertySet entry;
    entry.setValue ("default", text);
    return entry;
}

/** A list of count entries "item 0", "item 1"... */
inline std::unique_ptr<maquillage::DataSource> makeList (const juce::String& uri, int count,
                                                         int selection = 0, int availability = 0)
{
    auto source = std::make_unique<maquillage::DataSource> (uri, selection, availability);
    for (int i = 0; i < count; ++i)
        source->addItem (entryOf ("item " + juce::String (i)), false);
    return source;
}

/** The selected indices, lowest first. */
inline juce::Array<int> selectionOf (const maquillage::DataSourceBase& source)
{
    const auto& selection = source.getSelection();
    const juce::ScopedLock hold (selection.getLock());
    juce::Array<int> indices;
    for (const int index : selection)
        indices.add (index);
    return indices;
}

} // namespace skin_data_testing
