/*
 * Carries the catalogue's date text to the label in two steps: the load notice stores it under the
 * lock and posts an update, and handleAsyncUpdate shows it on the message thread.
 */
#include "librarywindows/ListFooter.h"

#include "packs/Store.h"

namespace torvane_engine
{

ListFooter::ListFooter (Store* store)
{
    dateLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    addChildComponent (dateLabel);

    if (store == nullptr)
        store = Store::getInstance();

    if (store != nullptr)
    {
        catalogue = &store->getInapplist();
        catalogue->addListener (this);
    }
}

ListFooter::~ListFooter()
{
    if (catalogue != nullptr)
        catalogue->removeListener (this);

    // Comes after the listener is removed, so that no further notice can post an update behind it.
    cancelPendingUpdate();
}

void ListFooter::inapplistLoaded (Inapplist& list)
{
    {
        const juce::ScopedLock sl (lock);
        lastUpdated = list.getLastDateUpdated();
    }
    triggerAsyncUpdate();
}

void ListFooter::handleAsyncUpdate()
{
    juce::String text;
    {
        const juce::ScopedLock sl (lock);
        // Copied out so that the lock is not held during the label calls.
        text = lastUpdated;
    }

    dateLabel.setText ("Last store update: " + text, juce::dontSendNotification);
    dateLabel.setVisible (true);
    repaint();
}

void ListFooter::resized()
{
    dateLabel.setBounds (getLocalBounds());
}

} // namespace torvane_engine
