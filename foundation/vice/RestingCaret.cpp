#include "foundation/vice/RestingCaret.h"

namespace vice
{

RestingCaret::RestingCaret (juce::Component* keyFocusOwner)
    : juce::CaretComponent (keyFocusOwner), owner (keyFocusOwner)
{
}

bool RestingCaret::ownerFocused() const
{
    return owner == nullptr || owner->hasKeyboardFocus (false);
}

bool RestingCaret::shouldShow() const
{
    // A modal window over the editor hides the caret but keeps the blink: the editor keeps its focus and
    // places no caret when the window goes.
    return ownerFocused() && (owner == nullptr || !owner->isCurrentlyBlockedByAnotherModalComponent());
}

void RestingCaret::setCaretPosition (const juce::Rectangle<int>& characterArea)
{
    // The framework's caret is not asked: it would start its own timer for good.
    if (ownerFocused())
        blink.startTimer (kBlinkMilliseconds);
    else
        blink.stopTimer();

    setVisible (shouldShow());
    setBounds (characterArea.withWidth (2));
}

void RestingCaret::blinkOnce()
{
    if (!ownerFocused())
    {
        blink.stopTimer();
        setVisible (false);
        return;
    }

    setVisible (shouldShow() && !isVisible());
}

} // namespace vice
