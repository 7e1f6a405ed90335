#pragma once

#include "mapping/controllers/ControllerList.h"

#include <juce_events/juce_events.h>

namespace control
{

/** The keyboard controllers: the custom ones of the keyboard folder, then the built-in "Mac QWERTY" and
    "Mac AZERTY". One list in the process, made on first use and deleted at shut-down. Message thread. */
class KeyboardControllerList : public ControllerList, public juce::DeletedAtShutdown
{
public:
    /** Loads the keyboard folder's controllers, then appends the two built-in ones. */
    KeyboardControllerList();

    ~KeyboardControllerList() override;

    /** The process's list, made on first use. Message thread. */
    static KeyboardControllerList& getInstance();

private:
    static inline KeyboardControllerList* instance = nullptr;
};

} // namespace control
