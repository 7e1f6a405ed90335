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

    /** Deletes the process's list before the shut-down does, while references can still be released (the
        next use makes a new one). Message thread. */
    static void deleteInstance();

private:
    static inline KeyboardControllerList* instance = nullptr;
};

} // namespace control
