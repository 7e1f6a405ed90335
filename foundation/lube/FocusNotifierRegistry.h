#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** The registry of the named focus notifiers of the typed-object library's editors. The program creates
    one, empty, before the control centre and deletes it at shut-down. Message thread. */
class FocusNotifierRegistry
{
public:
    /** An empty registry. */
    FocusNotifierRegistry() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusNotifierRegistry)
};

} // namespace lube
