#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace control
{

/** The name of a copy of something named name: a trailing "(n)" whose n is exactly an integer's decimal
    form ("2", "-1"; not "02" or "x") is cut off with the blanks before it; when the rest is taken, " (1)"
    up to " (99)" is tried until one is free; when all are taken the rest is given back as it is. Any
    thread. */
juce::String makeCopyName (const juce::String& name,
                           const std::function<bool (const juce::String&)>& isTaken);

} // namespace control
