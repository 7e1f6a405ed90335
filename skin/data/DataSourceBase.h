#pragma once

#include "skin/data/DataSourceListener.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace maquillage
{

/** A list published under a "data://" name: its listeners, its own properties and its change
    notification. */
class DataSourceBase
{
public:
    /** A source named uri, with no listeners. Message thread. */
    explicit DataSourceBase (const juce::String& uri);

    /** Tells the listeners it is going. Message thread. */
    virtual ~DataSourceBase();

    /** The "data://" name. Any thread. */
    const juce::String& getUri() const noexcept { return uri; }

    /** Attaches a listener and, with notifyNow, sends it `dataSourceChanged` at once. Message thread. */
    void addListener (DataSourceListener* listener, bool notifyNow = false);

    /** Detaches a listener. Message thread. */
    void removeListener (DataSourceListener* listener);

    /** Whether listener is attached. Message thread. */
    bool hasListener (DataSourceListener* listener) const;

    /** Posts a change notification: the listeners get `dataSourceChanged` once on the message thread,
        however many were posted before it arrived. Any thread. */
    void postDataSourceChanged();

    /** Delivers a posted change notification now, if one is waiting. Message thread. */
    void deliverPendingChange();

    /** Stores ">>>" followed by the text as the source's own "default" property. Message thread. */
    void setTitle (const juce::String& title);

    /** The source's own property under key (void when absent). Message thread. */
    juce::var getProperty (const juce::Identifier& key) const;

    /** Moves every listener of this source to other and tells each of the swap. Message thread. */
    void handOverListeners (DataSourceBase& other);

protected:
    /** Calls f on each listener, in the order they were attached; one detached meanwhile is skipped. */
    void callListeners (const std::function<void (DataSourceListener&)>& f);

private:
    struct ChangePoster : juce::AsyncUpdater
    {
        explicit ChangePoster (DataSourceBase& o) : owner (o) {}
        void handleAsyncUpdate() override;
        DataSourceBase& owner;
    };

    juce::String uri;
    juce::NamedValueSet properties;
    std::vector<DataSourceListener*> listeners;
    ChangePoster changePoster{*this};

    JUCE_DECLARE_NON_COPYABLE (DataSourceBase)
};

} // namespace maquillage
