#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>

namespace settings
{

/** A message posted to an editor component's own message listener with one integer parameter; 0 asks
    it to show its value again. Its memory comes from the installed message memory factory. */
class ComponentRefreshMessage : public juce::Message
{
public:
    /** A message with the parameter. Any thread. */
    explicit ComponentRefreshMessage (int messageParameter) noexcept : parameter (messageParameter) {}

    /** The parameter: 0 to show the value again. */
    const int parameter;

    static void* operator new (std::size_t size);
    static void operator delete (void* block) noexcept;

private:
    JUCE_LEAK_DETECTOR (ComponentRefreshMessage)
};

} // namespace settings
