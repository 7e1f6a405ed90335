#pragma once

#include "foundation/tests/support/TestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <functional>
#include <memory>

namespace mapping_testing
{

/** The texts of the box's buttons in their order, joined by "|". Message thread. */
inline juce::String buttonTexts (const juce::Component& box)
{
    juce::StringArray texts;
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            texts.add (button->getButtonText());
    return texts.joinIntoString ("|");
}

/** Clicks the box's button of that text as the user does; nothing when it has none. Message thread. */
inline void clickButton (juce::Component& box, const juce::String& text)
{
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getButtonText() == text)
        {
            button->triggerClick();
            return;
        }
}

/** Keeps the answers a confirmation callback gets: how many, and the last one. */
struct Confirmations
{
    int count = 0;
    bool last = false;

    /** The callback to hand over; it must not outlive this. */
    std::function<void (bool)> record()
    {
        return [this] (bool confirmed)
        {
            ++count;
            last = confirmed;
        };
    }
};

/** Runs the message loop until that many components are modal; whether they are. Message thread. */
inline bool waitUntilModalCount (int count)
{
    return testing_support::waitUntil (
        [count] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == count; });
}

/** What a test does to the box that is up: clicks its button of that text, or for an empty text deletes the
    box's owner; then waits until nothing is modal and delivers the messages posted meanwhile. Whether
    nothing is modal. Message thread. */
template <typename Owner>
bool answerOrDeleteOwner (juce::Component& box, const juce::String& text, std::unique_ptr<Owner>& owner)
{
    if (text.isEmpty())
        owner.reset();
    else
        clickButton (box, text);
    const bool settled = waitUntilModalCount (0);
    testing_support::drainMessages (std::chrono::milliseconds (50));
    return settled;
}

} // namespace mapping_testing
