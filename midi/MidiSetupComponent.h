#pragma once

#include "midi/MidiControllerMappingEditor.h"

#include "foundation/vice/ExtendableTabbedComponent.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ChipPin.h"
#include "mapping/circuit/TriggerPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <vector>

namespace midi
{

/** The MIDI page of the preferences: one tab per MIDI controller of the MIDI set-up (but the tablet
    link's), named after its input device and holding the editor of its mapping. A tab is grey 237 while
    its device is present and grey 200 while it is absent, and flashes green while the device's events pass
    its mapping; the mapping of an absent device can be removed with "-". Without any tab the page says
    that no device is available and shows the help link. It follows the set-up's "changeTrigger" on its
    "changePin", and reopens on the tab that was selected when the last page went.

    Threads: message thread, but for pinTraversed, which comes on the MIDI driver thread. The page adds and
    removes its pin listeners under the MIDI routing's delivery lock, so no event is passing a pin while
    tabs change, and looks the blinker of a pin up in a table under its own lock. */
class MidiSetupComponent : public mapping::Chip,
                           public mapping::ChipPinListener,
                           public vice::ExtendableTabbedComponent<MidiControllerMappingEditor>
{
public:
    /** Flashes one tab: the blink colour at once, the rest colour 100 ms after the last blink. */
    class TabBlinker : public juce::Timer, public juce::AsyncUpdater
    {
    public:
        /** The tab at index of the tabbed component (not owned). Message thread. */
        TabBlinker (juce::TabbedComponent& tabbedComponent, int tabIndex, juce::Colour blinkColour,
                    juce::Colour restColour);
        ~TabBlinker() override;

        /** Any thread: at once on the message thread, else through the asynchronous update. */
        void blink();

        /** The blink colour unless already blinking; the timer restarted. Message thread. */
        void handleAsyncUpdate() override;

        /** The rest colour once a whole period has passed since the last blink; the timer stops.
            Message thread. */
        void timerCallback() override;

        /** How long a tab stays lit after its last blink. */
        static constexpr int periodMilliseconds = 100;

    private:
        juce::TabbedComponent& tabs;
        const int index;
        const juce::Colour blinkColour, restColour;
        /** When the last blink reached the message thread (the millisecond counter). */
        double lastBlinkMs = 0.0;

        void showColour (juce::Colour colour);
    };

    /** The colours of a tab. */
    static inline const juce::Colour presentColour{237, 237, 237};
    static inline const juce::Colour absentColour{200, 200, 200};
    static inline const juce::Colour blinkColour{0, 128, 0};

    /** The tabs of the process's MIDI set-up, on the first present device or the tab remembered from the
        last page; switches soft take-over on in the set-up's control centre. */
    MidiSetupComponent();

    /** Remembers the selected tab's name, leaves the set-up and the pins, then deletes the editors. */
    ~MidiSetupComponent() override;

    /** The page as the preferences' Midi page shows it, with its help link. Message thread. */
    static std::unique_ptr<juce::Component> createWithHelpLink (const juce::String& text,
                                                                const juce::URL& url);

    /** Stores the link's text (translated when shown) and target, and makes the link again. */
    void setHelpLink (const juce::String& text, const juce::URL& url);

    /** "changePin": the tabs are rebuilt (the first tab selected). */
    void process (mapping::ChipPin* pin) override;

    /** An event passed the event queue of a tab's controller: its tab blinks. The MIDI driver thread;
        takes the table's lock, allocates nothing. */
    void pinTraversed (const mapping::ChipPin* pin) override;

    /** The tab's name: the input device of its controller. */
    void getTabName (int index, juce::String& name) override;

    /** "-" removed an absent device's tab: its mapping leaves the set-up, whose trigger rebuilds the tabs
        before this returns. */
    void tabRemoved (MidiControllerMappingEditor* editor) override;

    /** "+" never shows; "-" shows, enabled, exactly while an absent device's tab is selected. */
    void currentTabChanged (int index, const juce::String& name) override;

    /** Without tabs, the two lines that say no device is available. */
    void paint (juce::Graphics& g) override;

    /** The help link centred 45 px below the middle, then the tabs and the buttons. */
    void resized() override;

    /** Makes the help link again from the stored text and target, in the old one's place and visibility. */
    virtual void refreshHelpLink();

    /** The help link (never null). */
    juce::HyperlinkButton& getHelpLink() noexcept { return *helpLink; }

    /** The editor of the tab, or null. */
    MidiControllerMappingEditor* getEditor (int index);

    /** The name the next page selects when a tab has it (the selected tab's when the last page went). */
    static juce::String getRememberedTabName();
    static void setRememberedTabName (const juce::String& name);

    mapping::TriggerPin& getChangePin() const noexcept { return *changePin; }

private:
    /** A listened pin and its tab's blinker. */
    struct Watched
    {
        mapping::ChipPin* pin;
        TabBlinker* blinker;
    };

    mapping::TriggerPin* const changePin;
    std::vector<std::unique_ptr<TabBlinker>> blinkers;
    std::unique_ptr<juce::HyperlinkButton> helpLink;
    juce::String helpLinkText;
    juce::URL helpLinkUrl;

    std::mutex watchedLock;
    std::vector<Watched> watched; // written on the message thread under both locks

    void rebuildTabs (bool selectFirstPresent);
    TabBlinker& blinkerFor (int index);
    void watch (const std::vector<Watched>& pins);
    void unwatchAll();
    void placeHelpLink();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSetupComponent)
};

} // namespace midi
