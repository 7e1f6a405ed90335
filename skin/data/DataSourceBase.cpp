/*
 * Holds the listeners as plain pointers it does not own and reaches them by two routes. Posted
 * changes go through an AsyncUpdater, which merges them until the message thread delivers them;
 * direct calls run at once on the caller's thread. Both end in callListeners.
 */
#include "skin/data/DataSourceBase.h"

#include <algorithm>
#include <utility>

namespace maquillage
{

DataSourceBase::DataSourceBase (const juce::String& u) : uri (u) {}

DataSourceBase::~DataSourceBase()
{
    // Cancelled first, so that no waiting change is delivered during destruction. The derived part
    // has already gone, so listeners may use only the base.
    changePoster.cancelPendingUpdate();
    callListeners ([this] (DataSourceListener& l) { l.dataSourceIsBeingDeleted (this); });
}

void DataSourceBase::addListener (DataSourceListener* listener, bool notifyNow)
{
    if (listener == nullptr)
        return;
    if (!hasListener (listener))
        listeners.push_back (listener);
    if (notifyNow)
        listener->dataSourceChanged (this);
}

void DataSourceBase::removeListener (DataSourceListener* listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

bool DataSourceBase::hasListener (DataSourceListener* listener) const
{
    return std::find (listeners.begin(), listeners.end(), listener) != listeners.end();
}

void DataSourceBase::postDataSourceChanged()
{
    changePoster.triggerAsyncUpdate();
}

void DataSourceBase::deliverPendingChange()
{
    changePoster.handleUpdateNowIfNeeded();
}

void DataSourceBase::ChangePoster::handleAsyncUpdate()
{
    owner.callListeners ([this] (DataSourceListener& l) { l.dataSourceChanged (&owner); });
}

void DataSourceBase::setTitle (const juce::String& title)
{
    properties.set ("default", ">>>" + title);
}

juce::var DataSourceBase::getProperty (const juce::Identifier& key) const
{
    return properties[key];
}

void DataSourceBase::handOverListeners (DataSourceBase& other)
{
    // The list is emptied before the callbacks, so a listener that has moved hears nothing from
    // this source's destructor.
    const auto moving = std::exchange (listeners, {});
    for (auto* l : moving)
    {
        other.addListener (l);
        l->dataSourceReplaced (this, &other);
    }
}

void DataSourceBase::callListeners (const std::function<void (DataSourceListener&)>& f)
{
    // The copy lets f attach or detach listeners; one attached meanwhile waits for the next call.
    const auto snapshot = listeners;
    for (auto* l : snapshot)
        if (hasListener (l))
            f (*l);
}

} // namespace maquillage
