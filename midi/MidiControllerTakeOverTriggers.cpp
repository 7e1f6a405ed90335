#include "midi/MidiControllerTakeOverTriggers.h"

namespace midi
{

std::atomic<int> MidiControllerTakeOverTriggers::instanceCount{0};

MidiControllerTakeOverTriggers::MidiControllerTakeOverTriggers()
    : allTakeOver (new mapping::TriggerPin (this)), noTakeOver (new mapping::TriggerPin (this)),
      allButton (std::make_unique<juce::TextButton> ("ALL")),
      noneButton (std::make_unique<juce::TextButton> ("NONE")),
      layout (std::make_unique<vice::HorizontalLayoutManager>())
{
    ++instanceCount;
    addOutputPin ("allTakeOver", allTakeOver);
    addOutputPin ("noTakeOver", noTakeOver);
    for (auto* button : {allButton.get(), noneButton.get()})
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

MidiControllerTakeOverTriggers::~MidiControllerTakeOverTriggers()
{
    for (auto* button : {allButton.get(), noneButton.get()})
        button->removeListener (this);
    layout.reset();
    --instanceCount;
}

void MidiControllerTakeOverTriggers::setLocked (bool locked)
{
    lock = locked;
    allButton->setEnabled (!lock);
    noneButton->setEnabled (!lock);
}

void MidiControllerTakeOverTriggers::buttonClicked (juce::Button* button)
{
    if (button == allButton.get())
        allTakeOver->trigger();
    else if (button == noneButton.get())
        noTakeOver->trigger();
}

void MidiControllerTakeOverTriggers::resized()
{
    layout->clear();
    const int half = getWidth() / 2;
    layout->addComponent (allButton.get(), half);
    layout->addComponent (noneButton.get(), half);
    layout->layoutComponents ({0, 5, getWidth(), getHeight() - 10});
}

} // namespace midi
