#include "midi/MidiControllerStatus.h"
#include "midi/MidiSetup.h"

namespace midi
{

std::atomic<int> MidiControllerStatus::instanceCount{0};

namespace
{
    const juce::Colour onlineColour (0xff008000);
    const juce::Colour offlineColour (0xffff0000);
} // namespace

MidiControllerStatus::MidiControllerStatus()
    : plugged (new mapping::LogicPin (this)), enableMidiIn (new mapping::LogicPin (this)),
      enableMidiOut (new mapping::LogicPin (this)), enableHiResMidi (new mapping::LogicPin (this)),
      hiResPinFeedback (new mapping::LogicPin (this))
{
    ++instanceCount;
    addInputPin ("plugged", plugged, "off");
    addOutputPin ("enableMidiIn", enableMidiIn);
    addOutputPin ("enableMidiOut", enableMidiOut);
    addOutputPin ("enableHiResMidi", enableHiResMidi);
    addInputPin ("hiResPinFeedback", hiResPinFeedback, "off");

    plugStateLabel = std::make_unique<juce::Label> ("plugState", TRANS ("Offline"));
    plugStateLabel->setColour (juce::Label::textColourId, offlineColour);
    addAndMakeVisible (*plugStateLabel);

    layout = std::make_unique<vice::HorizontalLayoutManager>();
    for (auto* slot : {&midiInButton, &midiOutButton, &hiResButton})
    {
        const auto text = slot == &midiInButton ? "MIDI IN" : slot == &midiOutButton ? "MIDI OUT" : "14 BITS";
        *slot = std::make_unique<juce::ToggleButton> (TRANS (text));
        (*slot)->setName (text);
        (*slot)->addListener (this);
        addAndMakeVisible (**slot);
        layout->addComponent (slot->get(), itemWidth);
    }
    layout->addComponent (plugStateLabel.get(), itemWidth);
}

MidiControllerStatus::~MidiControllerStatus()
{
    for (auto* button : {midiInButton.get(), midiOutButton.get(), hiResButton.get()})
        button->removeListener (this);
    layout.reset();
    --instanceCount;
}

void MidiControllerStatus::setToggles (bool midiIn, bool midiOut, bool hiRes, bool locked)
{
    midiInButton->setToggleState (midiIn, juce::dontSendNotification);
    midiOutButton->setToggleState (midiOut, juce::dontSendNotification);
    hiResButton->setToggleState (hiRes, juce::dontSendNotification);
    lock = locked;
    hiResButton->setEnabled (!lock && plugged->getValue());
    checkAvailability();
}

void MidiControllerStatus::checkAvailability()
{
    if (deviceName.isEmpty() || !MidiSetup::exists())
        return;

    bool inputAvailable = false, outputAvailable = false;
    MidiSetup::getInstance().getDeviceAvailability (deviceName, inputAvailable, outputAvailable);

    // Each switch-off runs buttonClicked, which turns the mapping's pin off and checks again: the second
    // check finds nothing more to do.
    if (midiInButton->getToggleState() && !inputAvailable)
        midiInButton->setToggleState (false, juce::sendNotificationSync);
    if (midiOutButton->getToggleState() && !outputAvailable)
        midiOutButton->setToggleState (false, juce::sendNotificationSync);
}

void MidiControllerStatus::process (mapping::ChipPin* pin)
{
    if (pin == plugged)
    {
        const bool on = plugged->getValue();
        plugStateLabel->setText (on ? TRANS ("Online") : TRANS ("Offline"), juce::dontSendNotification);
        plugStateLabel->setColour (juce::Label::textColourId, on ? onlineColour : offlineColour);
        midiInButton->setEnabled (on);
        midiOutButton->setEnabled (on);
        hiResButton->setEnabled (on && !lock);
    }
    else if (pin == hiResPinFeedback)
    {
        hiResButton->setToggleState (hiResPinFeedback->getValue(), juce::dontSendNotification);
    }
}

void MidiControllerStatus::buttonClicked (juce::Button* button)
{
    if (button == midiInButton.get())
        enableMidiIn->setValue (button->getToggleState());
    else if (button == midiOutButton.get())
        enableMidiOut->setValue (button->getToggleState());
    else if (button == hiResButton.get())
        enableHiResMidi->setValue (button->getToggleState());
    checkAvailability();
}

void MidiControllerStatus::resized()
{
    layout->layoutComponents (getLocalBounds());
}

} // namespace midi
