/*
 * Reads keys and modifiers through two replaceable function pointers, which start out on the
 * toolkit's own state.
 */
#include "mapping/keyboard/KeyboardState.h"

namespace control
{

namespace
{
    bool toolkitKeyDown (int keyCode)
    {
        return juce::KeyPress::isKeyCurrentlyDown (keyCode);
    }

    int toolkitModifiers()
    {
        return juce::ModifierKeys::currentModifiers.getRawFlags();
    }

    KeyboardState::KeyDown keyDownReading = toolkitKeyDown;
    KeyboardState::ModifiersNow modifiersReading = toolkitModifiers;
} // namespace

void KeyboardState::replace (KeyDown keyDown, ModifiersNow modifiersNow) noexcept
{
    // Each reading falls back separately, so one can be replaced while the other stays the
    // toolkit's.
    keyDownReading = keyDown != nullptr ? keyDown : toolkitKeyDown;
    modifiersReading = modifiersNow != nullptr ? modifiersNow : toolkitModifiers;
}

bool KeyboardState::isKeyDown (int keyCode)
{
    return keyDownReading (keyCode);
}

bool KeyboardState::isHeld (const juce::KeyPress& combination)
{
    // The raw flags also carry mouse buttons, which the mask removes. The remaining modifiers must
    // match exactly: Ctrl+S is not held while Ctrl+Shift+S is down.
    constexpr int keyboardModifiers = juce::ModifierKeys::allKeyboardModifiers;
    return isKeyDown (combination.getKeyCode()) &&
           (modifiersReading() & keyboardModifiers) ==
               (combination.getModifiers().getRawFlags() & keyboardModifiers);
}

} // namespace control
