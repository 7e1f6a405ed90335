#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace maquillage
{

/** What "help" tells of one global script function. */
struct ScriptFunctionInfo
{
    juce::String name, signature, help;
};

/** The process's table of the global script functions of the last context built, in registration order.
    Written while a context is built and read by "help", both on a script thread; the lock keeps two
    managers' threads apart. */
class ScriptFunctionTable
{
public:
    /** Empties the table (a context build starts). Any thread. */
    static void clear();

    /** Appends the record. Any thread. */
    static void add (ScriptFunctionInfo info);

    /** A copy of the table. Any thread. */
    static std::vector<ScriptFunctionInfo> get();
};

} // namespace maquillage
