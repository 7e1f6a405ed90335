#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A named question the skin's scripts may ask the program ("getAnswerFromRequest"); the layout manager
    keeps requests by name without owning them. Message thread. */
class Request
{
public:
    /** A request answering under the name. */
    explicit Request (const juce::String& requestName) : name (requestName) {}

    virtual ~Request() = default;

    /** The name the request is kept under. */
    juce::String getName() const { return name; }

    /** The answer to the argument text. */
    virtual bool handleRequest (const juce::String& argument) = 0;

private:
    juce::String name;
};

} // namespace maquillage
