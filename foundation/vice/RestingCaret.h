#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A text caret that blinks only while its editor has the keyboard focus. The framework's own caret keeps
    its blink timer running in every editor, focused or not, which wakes an idle program a few times a
    second per editor. This one stops the timer as soon as its editor has lost the focus, and the editor
    starts it again, since it places the caret on each focus change and each edit. It looks the same (a
    two-pixel bar in caretColourId, shown and hidden every 380 ms). Look-and-feels hand it out from
    createCaretComponent. Message thread. */
class RestingCaret : public juce::CaretComponent
{
public:
    /** The caret of that editor (the focus owner it follows; none shows it always). */
    explicit RestingCaret (juce::Component* keyFocusOwner);

    /** Shows the caret at the character's left edge, visible at once, and blinks it from here while the
        editor has the focus; an unfocused editor's caret stays hidden and its timer stopped. */
    void setCaretPosition (const juce::Rectangle<int>& characterArea) override;

    /** Whether the blink timer runs. */
    bool isBlinking() const noexcept { return blink.isTimerRunning(); }

    /** The period of one phase of the blink. */
    static constexpr int kBlinkMilliseconds = 380;

private:
    struct Blink final : juce::Timer
    {
        explicit Blink (RestingCaret& c) : caret (c) {}
        void timerCallback() override { caret.blinkOnce(); }
        RestingCaret& caret;
    };

    bool ownerFocused() const;
    bool shouldShow() const;
    void blinkOnce();

    juce::Component* owner;
    Blink blink{*this};

    JUCE_DECLARE_NON_COPYABLE (RestingCaret)
};

} // namespace vice
