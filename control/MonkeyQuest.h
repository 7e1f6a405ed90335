#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <iosfwd>

namespace control
{

class AliasTranslator;
class ControlAction;
class Controllable;
class ControlValue;

/** A stress tester for the control layer: while switched on, a thread named "MonkeyQuest" picks a random
    control through the alias translator about five times a second, makes up a command that suits the
    control's value kind, logs it to the standard error stream and performs it through the control centre.
    Application commands and controls whose alias mentions "Save", "New" or "MonkeyCommandTesting" are left
    alone, and so are controls that take no commands or are hidden.

    At most one tester runs in the process; the control centre switches it on and off with toggle and
    stops it in its destructor, since a tester left running would drive a deleted centre. */
class MonkeyQuest : public juce::Thread
{
public:
    /** A tester, not started, that drives the centre (the control centre, through its control
        descriptions and performCommand) with the translator's aliases and writes its lines to log. Neither
        is owned; both must outlive the tester. Any thread. */
    MonkeyQuest (const AliasTranslator* translator, Controllable& centre, std::ostream& log);

    /** Stops the thread, waiting without a time limit. The thread that owns the tester. */
    ~MonkeyQuest() override;

    /** The testing loop. The tester's own thread. */
    void run() override;

    /** When a tester runs: stops it, waiting without a time limit, and deletes it; otherwise starts a
        tester for the centre with the translator, logging to the standard error stream. True when a tester
        runs afterwards. One thread at a time (the control centre's callers). */
    static bool toggle (const AliasTranslator* translator, Controllable& centre);

    /** Stops and deletes the running tester when it drives this centre. The control centre's
        destructor. */
    static void stopFor (const Controllable& centre);

    /** Whether a tester started by toggle runs. The thread that toggles. */
    static bool isRunning() noexcept;

    /** Makes up the action for a control of the value kind with JUCE's system random generator, and its
        argument (no kind for Trigger and ToggleLogic); false for the kinds the tester leaves alone
        (Scratch, String, Modifier, none). Any thread. */
    static bool chooseAction (int32_t kind, ControlAction& action, ControlValue& argument);

private:
    const AliasTranslator* translator;
    Controllable& centre;
    std::ostream& log;

    bool runOnePass();
    void writeLine (const juce::String& line);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonkeyQuest)
};

} // namespace control
