#pragma once

#include <v8.h>

#include <vector>

namespace maquillage
{

/** One global script function: its name, the texts "help" prints and its native callback. */
struct GlobalScriptFunction
{
    const char* name;
    const char* signature;
    const char* help;
    v8::FunctionCallback callback;
};

/** The global script functions in registration order. Any thread. */
const std::vector<GlobalScriptFunction>& globalScriptFunctions();

} // namespace maquillage
