#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The interpreter behind the skin's scripts: one context at a time, made, used and disposed of on the
    action manager's script thread only. Script thread. */
class ScriptEngine
{
public:
    virtual ~ScriptEngine() = default;

    /** Makes the script context; false when it cannot be made. Script thread. */
    virtual bool createContext() = 0;

    /** Runs the script in the context under the source name; true with the result text, false with the
        error text. Script thread. */
    virtual bool execute (const juce::String& script, const juce::String& sourceName, juce::String& result,
                          juce::String& error) = 0;

    /** Disposes of the context. Script thread. */
    virtual void disposeContext() = 0;
};

} // namespace maquillage
