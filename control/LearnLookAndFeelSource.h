#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{

/** A look-and-feel that can give a learn window a plain look-and-feel of its own: the live mappers ask the
    look-and-feel of the component they are handed for one. Message thread. */
class LearnLookAndFeelSource
{
public:
    virtual ~LearnLookAndFeelSource() = default;

    /** A new look-and-feel for one learn window, owned by the caller. */
    virtual std::unique_ptr<juce::LookAndFeel> createLearnWindowLookAndFeel() const = 0;
};

} // namespace control
