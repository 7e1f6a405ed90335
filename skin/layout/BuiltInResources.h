#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The skin engine's own resources by exact, case-sensitive name ("manifest.xml", "application.xml" and the
    console's three icons, "debugger_icon.svg", "clear_icon.svg", "reload_icon.svg"); null with a size of 0
    for any other name. Any thread. */
const char* getNamedResource (const char* name, int& size);

/** The console's icons, for those who take them directly. */
namespace BuiltInResources
{
    extern const char* const debuggerIconSvg;
    extern const int debuggerIconSvgSize;
    extern const char* const clearIconSvg;
    extern const int clearIconSvgSize;
    extern const char* const reloadIconSvg;
    extern const int reloadIconSvgSize;
} // namespace BuiltInResources

} // namespace maquillage
