#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace mapping
{
class ChipPin;
} // namespace mapping

namespace control
{

class ControlCenter;

/** The base of the objects that run one learn: while its window is open a controller mapping sends the
    device's events to the live mapper's input pin, and the mapper learns from them. Every window the mapper
    styles shares one look-and-feel, made on the first call and deleted with the mapper (close the window
    first). Message thread only. */
class LiveMapper
{
public:
    /** A mapper performing on the centre (not owned); no look-and-feel yet. */
    explicit LiveMapper (ControlCenter* centre) noexcept : controlCenter (centre) {}

    /** Deletes the look-and-feel; the window must be closed before. */
    virtual ~LiveMapper() = 0;

    /** The pin that receives the device's events. */
    virtual mapping::ChipPin* getInputPin() = 0;

    /** The pin through which the events go on. */
    virtual mapping::ChipPin* getOutputPin() = 0;

    /** Makes the learn window, styled after the source (see applyLookAndFeel). */
    virtual juce::Component* createWindow (juce::Component* lookAndFeelSource) = 0;

    /** Deletes the learn window. */
    virtual void closeWindow() = 0;

    /** Hooks of the MIDI learners; nothing here. setWindow learns over the host's modal state, entered
        without a loop of its own: ended comes on the message thread once that state ends, unless the mapper
        went first; false when no learn was started (ended never comes). */
    virtual bool setWindow (juce::Component*, std::function<void()> /*ended*/) { return false; }
    virtual void finishLearning() {}
    virtual void setPresetToSelect (const juce::String&) {}

    ControlCenter* getControlCenter() const noexcept { return controlCenter; }

    /** Gives the window the mapper's look-and-feel with the learn windows' colours. The first call makes
        it: from the source's look-and-feel when that is a LearnLookAndFeelSource, else a plain
        juce::LookAndFeel_V4 (also for a null source). */
    void applyLookAndFeel (juce::Component& window, juce::Component* lookAndFeelSource);

    /** The shared look-and-feel, or null before the first window was styled. */
    juce::LookAndFeel* getLookAndFeel() const noexcept { return lookAndFeel.get(); }

    /** Sets the learn windows' nineteen colours on the look-and-feel. */
    static void setLearnColours (juce::LookAndFeel& lookAndFeel);

private:
    ControlCenter* controlCenter;
    std::unique_ptr<juce::LookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (LiveMapper)
};

} // namespace control
