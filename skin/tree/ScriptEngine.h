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

    /** The script was ended because it used more memory than the engine allows: the engine's context is
        spent and must be made again before the next script. */
    bool outOfMemory = false;

    /** The exception converted to text. */
    juce::String exception;

    /** The resource name of the script that raised it (its source name). */
    juce::String fileName;

    /** The line of the offending source, counted from 1; 0 when unknown. */
    int line = 0;

    /** The text of the offending source line. */
    juce::String sourceLine;
};

/** The wire between a script engine's debugger and its one client: protocol messages in both directions,
    the number of the client's session and whether a pause must end. */
class ScriptDebuggerLink
{
public:
    virtual ~ScriptDebuggerLink() = default;

    /** Sends a protocol message to the client; dropped while none is connected. Script thread. */
    virtual void send (const juce::String& message) = 0;

    /** Takes the client's next message, waiting up to timeoutMs for one; false when none came. Script
        thread. */
    virtual bool receive (juce::String& message, int timeoutMs) = 0;

    /** Counts the client's connections: it changes when one begins or ends; 0 while none is connected.
        Any thread. */
    virtual int getSessionNumber() const = 0;

    /** Whether a script paused in the debugger must go on now (the debugger is being switched off). Any
        thread. */
    virtual bool shouldLeavePause() const = 0;

    /** Told when a script pauses in the debugger and when it goes on. Script thread. */
    virtual void setPaused (bool paused) = 0;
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

    /** Ends the script running now; when none runs nothing happens, and no later script is touched.
        Nothing by default. Any thread. */
    virtual void terminateRunningScript() {}

    /** Connects the engine's debugger to the link (null: disconnects it, resuming a paused script); the
        context is reported to it. Nothing by default. Script thread. */
    virtual void attachDebugger (ScriptDebuggerLink* link) { juce::ignoreUnused (link); }

    /** Hands the link's waiting messages to the debugger. Nothing by default. Script thread. */
    virtual void processDebuggerMessages() {}
};

} // namespace maquillage
