#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Why a script failed: the exception's text and where it was raised. */
struct ScriptError
{
    /** The script did not compile (a syntax error), rather than throwing while it ran. */
    bool compileError = false;

    /** The script was ended from outside (terminateExecution) before it finished. */
    bool terminated = false;

    /** The exception converted to text. */
    juce::String exception;

    /** The resource name of the script that raised it (its source name). */
    juce::String fileName;

    /** The line of the offending source, counted from 1; 0 when unknown. */
    int line = 0;

    /** The text of the offending source line. */
    juce::String sourceLine;
};

/** The interpreter behind the skin's scripts: one context at a time, made, used and disposed of on the
    action manager's script thread only. Script thread, unless stated. */
class ScriptEngine
{
public:
    virtual ~ScriptEngine() = default;

    /** Makes the script context, with every registered script function; false when it cannot be made.
        Script thread. */
    virtual bool createContext() = 0;

    /** Runs the script in the context under the source name. True when it ran: the result text becomes
        the value's text, and stays as it was for an undefined value. False with the error otherwise.
        Script thread. */
    virtual bool execute (const juce::String& script, const juce::String& sourceName, juce::String& result,
                          ScriptError& error) = 0;

    /** Disposes of the context (and of the interpreter behind it); harmless when there is none. Script
        thread. */
    virtual void disposeContext() = 0;

    /** Ends the script running now; when none runs, the next one ends before it starts. Nothing by
        default. Any thread. */
    virtual void terminateExecution() {}
};

} // namespace maquillage
