/*
 * Shows one tab per controller mapping of the MIDI set-up and keeps the tabs in step with it. The
 * set-up's change trigger reaches process, which leads to rebuildTabs: all listeners and tabs go,
 * then tabs, blinkers and listeners are made anew from the mappings. Events passing a mapping's
 * output pin come in through pinTraversed, which finds the tab's blinker in the watched table and
 * has it light the tab. Where both locks are taken, the delivery lock comes first and the table's
 * lock second. Listeners must be gone before the blinkers they point to.
 */
#include "midi/MidiSetupComponent.h"
#include "midi/MidiSetup.h"
#include "mididevices/MidiInputs.h"

#include "control/ControlCenter.h"

#include "foundation/vice/TimerDelay.h"
#include "foundation/vice/WebLinkButton.h"

#include <algorithm>

namespace midi
{

namespace
{
    /** The tab selected when the last page went; kept for the whole run. Message thread. */
    juce::String& rememberedTabName()
    {
        // Made on the first call and shared by successive pages, so it outlives each of them. It
        // has no lock.
        static juce::String name;
        return name;
    }

    /** The tablet link's own device, which gets no tab. */
    constexpr const char* tabletLinkDevice = "KEZ";

    /** Runs the change under the MIDI routing's delivery lock, so that no event is passing a pin while
        the page's listeners change. Without a set-up no device delivers to the page's pins. */
    template <typename Change> void whileNoEventPasses (Change&& change)
    {
        // The set-up is deleted before the MIDI inputs registry, so without a set-up the registry
        // is not asked for its lock.
        if (!MidiSetup::exists())
        {
            change();
            return;
        }
        // Held around the whole change, which then takes the table's lock inside it. Taking the
        // two the other way round could deadlock with an event that is being delivered and waits
        // in pinTraversed for the table.
        const juce::ScopedLock delivering (MidiInputs::getInstance().getRouting().getDeliveryLock());
        change();
    }
} // namespace

//==================================================================================================
MidiSetupComponent::TabBlinker::TabBlinker (juce::TabbedComponent& tabbedComponent, int tabIndex,
                                            juce::Colour blink, juce::Colour rest)
    : tabs (tabbedComponent), index (tabIndex), blinkColour (blink), restColour (rest)
{
}

// Drops a pending update and the timer first, so neither calls into a blinker that is being
// destroyed.
MidiSetupComponent::TabBlinker::~TabBlinker()
{
    cancelPendingUpdate();
    stopTimer();
}

void MidiSetupComponent::TabBlinker::blink()
{
    // Several blinks from another thread before the message thread gets round to them merge into
    // one update, so a dense stream of events does not queue up repaints.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MidiSetupComponent::TabBlinker::handleAsyncUpdate()
{
    // A running timer means the tab is already lit, so only the first blink of a burst sets the
    // colour; later ones just move the end of the period.
    if (!isTimerRunning())
        showColour (blinkColour);
    lastBlinkMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (periodMilliseconds);
}

void MidiSetupComponent::TabBlinker::timerCallback()
{
    // A callback that comes early after a burst leaves the tab lit for what is left of the period.
    if (const auto left = vice::millisecondsLeftOfDelay (lastBlinkMs, periodMilliseconds); left > 0)
    {
        // For example, with the last blink at 1000 ms and a callback at 1060 ms, the timer is set
        // again for the remaining 40 ms.
        startTimer (left);
        return;
    }
    showColour (restColour);
    stopTimer();
}

void MidiSetupComponent::TabBlinker::showColour (juce::Colour colour)
{
    // Blinkers are kept through a rebuild, so a timer may fire while the tabs are gone or fewer
    // than before; an index past the end is then ignored.
    if (index < tabs.getNumTabs())
        tabs.setTabBackgroundColour (index, colour);
}

//==================================================================================================
MidiSetupComponent::MidiSetupComponent()
    : vice::ExtendableTabbedComponent<MidiControllerMappingEditor> (juce::TabbedButtonBar::TabsAtTop),
      changePin (new mapping::TriggerPin (this))
{
    addInputPin ("changePin", changePin, {});
    auto& setup = MidiSetup::getInstance();
    // From here on a change of the set-up arrives in process, which rebuilds the tabs. The
    // destructor undoes the connection.
    setup.getChangeTrigger()->connect (changePin);

    auto& tabbed = getTabbedComponent();
    tabbed.setOutline (0);
    tabbed.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);

    if (auto* centre = setup.getControlCenter())
        centre->enableTakeOver();

    // The link has to exist before rebuildTabs, which sets its visibility. It is added hidden and
    // has no text until setHelpLink.
    helpLink = std::make_unique<vice::WebLinkButton>();
    addChildComponent (*helpLink);

    rebuildTabs (true);

    const auto remembered = rememberedTabName();
    if (remembered.isNotEmpty())
    {
        // A remembered device that has no tab now gives -1, and the choice made by rebuildTabs
        // stands.
        const auto index = tabbed.getTabNames().indexOf (remembered);
        if (index >= 0)
            tabbed.setCurrentTabIndex (index, true);
    }
    getRemoveButton().setTooltip (TRANS ("Remove this disconnected MIDI device."));
    currentTabChanged (tabbed.getCurrentTabIndex(), tabbed.getCurrentTabName());
}

MidiSetupComponent::~MidiSetupComponent()
{
    auto& tabbed = getTabbedComponent();
    // Read while the tabs still exist. Without a tab the name is emptied, so the next page keeps
    // to the first present device.
    rememberedTabName() = tabbed.getCurrentTabIndex() >= 0 ? tabbed.getCurrentTabName() : juce::String();

    // getInstance would make a new set-up if the old one were already deleted, hence the question
    // first.
    if (MidiSetup::exists())
        MidiSetup::getInstance().getChangeTrigger()->disconnect (changePin);

    // No event may reach a blinker once it is gone: the listeners go first.
    unwatchAll();
    blinkers.clear();

    removeChildComponent (helpLink.get());
    helpLink.reset();
}

std::unique_ptr<juce::Component> MidiSetupComponent::createWithHelpLink (const juce::String& text,
                                                                         const juce::URL& url)
{
    auto page = std::make_unique<MidiSetupComponent>();
    page->setHelpLink (text, url);
    return page;
}

juce::String MidiSetupComponent::getRememberedTabName()
{
    return rememberedTabName();
}

void MidiSetupComponent::setRememberedTabName (const juce::String& name)
{
    rememberedTabName() = name;
}

MidiControllerMappingEditor* MidiSetupComponent::getEditor (int index)
{
    // Gives null for an index without a tab as well as for content of another type, so callers can
    // pass an index unchecked.
    return dynamic_cast<MidiControllerMappingEditor*> (getTabbedComponent().getTabContentComponent (index));
}

//==================================================================================================
void MidiSetupComponent::rebuildTabs (bool selectFirstPresent)
{
    // The table holds plain pointers to pins and blinkers, so listening ends before the editors
    // and their tabs are taken away.
    unwatchAll();
    auto& tabbed = getTabbedComponent();
    while (tabbed.getNumTabs() > 0)
        removeSelectedTab (false);

    // Pins are collected here and listened to in one go after the loop, so the delivery lock is
    // not held while editors are being built.
    std::vector<Watched> pins;
    auto& setup = MidiSetup::getInstance();
    for (int i = 0; i < setup.getNumControllerMappings(); ++i)
    {
        const auto mapping = setup.getControllerMapping (i);
        if (mapping == nullptr || mapping->getMidiInputPin().value() == tabletLinkDevice)
            continue;

        const bool present = mapping->isPlugged();
        auto* editor = new MidiControllerMappingEditor();
        // Set before the tab is added, since getTabName reads the name from the editor's model.
        editor->setModel (mapping);

        TabDescription description;
        description.content = editor;
        description.deleteAtTabRemoval = true;
        description.colour = present ? presentColour : absentColour;
        addTab (description, false);

        // The tab's index can differ from the mapping's because of the skipped ones: with the
        // tablet link as mapping 1 of 0 to 2, mapping 2 gets tab 1.
        const int index = tabbed.getNumTabs() - 1;
        pins.push_back ({&mapping->getMidiEventOutputPin(), &blinkerFor (index)});

        if (selectFirstPresent && present)
        {
            tabbed.setCurrentTabIndex (index, true);
            // Clearing the flag keeps later present devices from taking the selection over.
            selectFirstPresent = false;
        }
    }
    watch (pins);

    helpLink->setVisible (tabbed.getNumTabs() == 0);
    // Called directly so that the buttons also fit the case without tabs, where index -1 hides the
    // remove button.
    currentTabChanged (tabbed.getCurrentTabIndex(), tabbed.getCurrentTabName());
    repaint();
}

MidiSetupComponent::TabBlinker& MidiSetupComponent::blinkerFor (int index)
{
    // Fills the list up to the index: with one blinker there, index 2 adds those for tabs 1 and 2.
    // Each is held by its own pointer, so the addresses in the watched table stay valid when the
    // list grows, and they last until the page goes.
    while (static_cast<int> (blinkers.size()) < index + 1)
        blinkers.push_back (std::make_unique<TabBlinker> (
            getTabbedComponent(), static_cast<int> (blinkers.size()), blinkColour, presentColour));
    return *blinkers[static_cast<size_t> (index)];
}

void MidiSetupComponent::watch (const std::vector<Watched>& pins)
{
    whileNoEventPasses (
        [&]
        {
            const std::lock_guard<std::mutex> table (watchedLock);
            for (const auto& entry : pins)
            {
                // Listener and table entry are added together under both locks, so an event that
                // reaches this page finds its blinker.
                entry.pin->addListener (this);
                watched.push_back (entry);
            }
        });
}

void MidiSetupComponent::unwatchAll()
{
    // Once this returns, no delivery under the routing's lock is still inside pinTraversed for
    // these pins. The pins must still be alive here, as the entries do not own them.
    whileNoEventPasses (
        [&]
        {
            const std::lock_guard<std::mutex> table (watchedLock);
            for (const auto& entry : watched)
                entry.pin->removeListener (this);
            watched.clear();
        });
}

void MidiSetupComponent::process (mapping::ChipPin* pin)
{
    if (pin != changePin)
        return;
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        // The set-up fires from the message thread; a trigger from elsewhere is followed there.
        juce::MessageManager::callAsync (
            [page = juce::Component::SafePointer<juce::Component> (this)]
            {
                // The page may have been deleted before this runs; the pointer then gives null and
                // nothing is rebuilt.
                if (auto* self = dynamic_cast<MidiSetupComponent*> (page.getComponent()))
                    self->rebuildTabs (false);
            });
        return;
    }
    rebuildTabs (false);
}

void MidiSetupComponent::pinTraversed (const mapping::ChipPin* pin)
{
    // Keeps the table from changing during the search. A pin that is not in the table is ignored,
    // and blink leaves the colouring to the message thread.
    const std::lock_guard<std::mutex> table (watchedLock);
    for (const auto& entry : watched)
        if (entry.pin == pin)
            entry.blinker->blink();
}

void MidiSetupComponent::getTabName (int index, juce::String& name)
{
    // Without an editor or a model the name is left as the caller passed it.
    if (auto* editor = getEditor (index))
        if (const auto mapping = editor->getModel(); mapping != nullptr)
            name = mapping->getMidiInputPin().value();
}

void MidiSetupComponent::tabRemoved (MidiControllerMappingEditor* editor)
{
    if (editor == nullptr)
        return;
    // Removing the mapping fires the change trigger before it returns, so process and rebuildTabs
    // run inside this call and the watched table may be a new one afterwards.
    if (const auto mapping = editor->getModel(); mapping != nullptr && MidiSetup::exists())
        MidiSetup::getInstance().removeControllerMapping (mapping);

    // The set-up's trigger has rebuilt the tabbed (and with them the listeners) by now; a trigger that did
    // not come leaves the other tabbed as they are, without the removed one's listener.
    if (const auto mapping = editor->getModel(); mapping != nullptr)
    {
        // The local reference to the mapping keeps the pin alive until the listener and its entry
        // are gone.
        auto* pin = &mapping->getMidiEventOutputPin();
        whileNoEventPasses (
            [&]
            {
                const std::lock_guard<std::mutex> table (watchedLock);
                pin->removeListener (this);
                watched.erase (std::remove_if (watched.begin(), watched.end(),
                                               [pin] (const Watched& entry) { return entry.pin == pin; }),
                               watched.end());
            });
    }
    helpLink->setVisible (getTabbedComponent().getNumTabs() == 0);
    repaint();
}

void MidiSetupComponent::currentTabChanged (int index, const juce::String&)
{
    auto& add = getAddButton();
    add.setEnabled (false);
    add.setVisible (false);

    auto& remove = getRemoveButton();
    if (index < 0)
    {
        remove.setVisible (false);
        return;
    }
    const auto* editor = getEditor (index);
    const auto mapping = editor != nullptr ? editor->getModel() : nullptr;
    // An editor without a model counts as not absent, so the remove button stays hidden for it.
    const bool absent = mapping != nullptr && !mapping->isPlugged();
    remove.setVisible (absent);
    remove.setEnabled (absent);
}

void MidiSetupComponent::paint (juce::Graphics& g)
{
    if (getTabbedComponent().getNumTabs() > 0)
        return;
    const int w = getWidth(), h = getHeight();
    // The lines are 20 px high: in a page 400 px high they start at 200 and 220, and the help link
    // follows at 245.
    g.drawText (TRANS ("No MIDI device available"), 0, h / 2, w, 20, juce::Justification::centred);
    g.drawText (TRANS ("Please connect your MIDI device"), 0, h / 2 + 20, w, 20,
                juce::Justification::centred);
}

void MidiSetupComponent::placeHelpLink()
{
    // The height is set before the width is fitted to the text, and the centring below needs the
    // fitted width.
    helpLink->setSize (helpLink->getWidth(), 20);
    helpLink->changeWidthToFitText();
    helpLink->setTopLeftPosition (getWidth() / 2 - helpLink->getWidth() / 2, getHeight() / 2 + 45);
}

void MidiSetupComponent::resized()
{
    placeHelpLink();
    vice::ExtendableTabbedComponent<MidiControllerMappingEditor>::resized();
}

void MidiSetupComponent::setHelpLink (const juce::String& text, const juce::URL& url)
{
    helpLinkText = text;
    helpLinkUrl = url;
    refreshHelpLink();
}

void MidiSetupComponent::refreshHelpLink()
{
    // Read from the old link before it is replaced, since a new one starts hidden.
    const bool visible = helpLink != nullptr && helpLink->isVisible();
    if (helpLink != nullptr)
        removeChildComponent (helpLink.get());
    // The assignment deletes the old link, which has left its parent by now. The text is stored
    // untranslated and translated anew each time the link is made.
    helpLink = std::make_unique<vice::WebLinkButton> (juce::translate (helpLinkText), helpLinkUrl);
    addChildComponent (*helpLink);
    helpLink->setVisible (visible);
    placeHelpLink();
}

} // namespace midi
