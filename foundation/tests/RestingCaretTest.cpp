#include "foundation/vice/RestingCaret.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::waitUntil;

struct RestingCaretLook final : juce::LookAndFeel_V3
{
    juce::CaretComponent* createCaretComponent (juce::Component* owner) override
    {
        return new vice::RestingCaret (owner);
    }
};

vice::RestingCaret* caretOf (juce::Component& editor)
{
    return dynamic_cast<vice::RestingCaret*> (component_test_support::caretOf (editor));
}

/** Two editors in a shown window, both with the resting caret. */
struct TwoEditors
{
    TwoEditors()
    {
        content.setSize (300, 80);
        for (auto* editor : {&first, &second})
        {
            editor->setLookAndFeel (&look);
            content.addAndMakeVisible (*editor);
        }
        first.setBounds (0, 0, 300, 30);
        second.setBounds (0, 40, 300, 30);
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
        window.toFront (true);
    }

    ~TwoEditors()
    {
        window.clearContentComponent();
        for (auto* editor : {&first, &second})
            editor->setLookAndFeel (nullptr);
    }

    RestingCaretLook look;
    juce::DocumentWindow window{"Carets", juce::Colours::black, 7, true};
    juce::Component content;
    juce::TextEditor first, second;
};

} // namespace

TEST (RestingCaret, OnlyTheFocusedEditorsCaretBlinksAndTheFocusMovesTheBlinkWithIt)
{
    TwoEditors ui;
    auto* first = caretOf (ui.first);
    auto* second = caretOf (ui.second);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (waitUntil ([&] { return !first->isBlinking() && !second->isBlinking(); }));

    const std::pair<juce::TextEditor*, std::pair<vice::RestingCaret*, vice::RestingCaret*>> steps[] = {
        {&ui.first, {first, second}}, {&ui.second, {second, first}}, {&ui.first, {first, second}}};

    for (const auto& [editor, carets] : steps)
    {
        auto* blinking = carets.first;
        auto* resting = carets.second;
        // The window takes the focus back each time the system hands it the focus as it comes to the
        // front: the editor asks again until it holds it.
        const auto focusedAnd = [&] (auto condition)
        {
            return waitUntil (
                [&]
                {
                    if (!editor->hasKeyboardFocus (false))
                        editor->grabKeyboardFocus();
                    return editor->hasKeyboardFocus (false) && condition();
                });
        };
        EXPECT_TRUE (focusedAnd ([&] { return !resting->isBlinking() && !resting->isVisible(); }));

        // The focused caret is shown and hidden by its own timer, over and over.
        EXPECT_TRUE (blinking->isBlinking());
        for (const bool shown : {false, true, false})
            EXPECT_TRUE (focusedAnd ([&] { return blinking->isVisible() == shown; })) << "shown " << shown;
    }

    // Leaving the window's editors altogether rests both.
    ui.content.setWantsKeyboardFocus (true);
    ui.content.grabKeyboardFocus();
    EXPECT_TRUE (waitUntil ([&] { return !first->isBlinking() && !second->isBlinking(); }));
    EXPECT_FALSE (first->isVisible() || second->isVisible());
}
