#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace video
{

/** The state of one effect slot: which shader, whether it is on, where it goes, its knob values and
    clocks, and which of them changed since it was last applied. Every setter compares with the stored value
    first (doubles within 2.220446049250313e-16) and does nothing when equal. Render thread. */
class FxModel
{
public:
    /** Disabled, aimed nowhere, every change flag set. Render thread. */
    FxModel() = default;

    /** Render thread. */
    virtual ~FxModel() = default;

    /** Switches the effect; a change raises every flag (clocks only when the shader uses them). Render
        thread. */
    void setEnabled (bool on);

    /** Aims the model at a target id (-1 none), remembering the old one. Render thread. */
    void setTarget (int id);

    /** Stores the list position and the shader URI (empty: "halvorn_fx_identity/"). Render thread. */
    void setShaderUri (int listIndex, const juce::String& uri);

    /** Knob 1, sent as "intensity". Render thread. */
    void setIntensity (double value);

    /** Knob 2, sent as "parameter". Render thread. */
    void setParameter (double value);

    /** A further float parameter, appended to the names the first time it is set. Render thread. */
    void setNamedParameter (const juce::String& name, float value);

    /** Bar clock; raises clocksChanged only when the shader uses clocks. Render thread. */
    void setBarClock (double value);

    /** Cycle clock; raises clocksChanged only when the shader uses clocks. Render thread. */
    void setCycleClock (double value);

    /** Audio energy; true when it changed. Render thread. */
    bool setAudioEnergy (double value);

    /** Stores the previous target. Render thread. */
    void setPreviousTarget (int id) noexcept { previousTarget = id; }

    /** Sets or clears every change flag (clocks only when the shader uses them). Render thread. */
    void setAllChanged (bool on) noexcept;

    /** The shader URI; consume clears shaderChanged. Render thread. */
    juce::String getShaderUri (bool consume);

    /** Intensity; consume clears parametersChanged. Render thread. */
    double getIntensity (bool consume);

    /** Parameter; consume clears parametersChanged. Render thread. */
    double getParameter (bool consume);

    /** Bar clock; consume clears clocksChanged. Render thread. */
    double getBarClock (bool consume);

    /** Cycle clock; consume clears clocksChanged. Render thread. */
    double getCycleClock (bool consume);

    /** Audio energy; consume clears audioChanged. Render thread. */
    double getAudioEnergy (bool consume);

    /** Render thread. */
    int getTarget() const noexcept { return target; }
    /** Render thread. */
    int getPreviousTarget() const noexcept { return previousTarget; }
    /** Render thread. */
    bool isEnabled() const noexcept { return enabled; }
    /** Render thread. */
    int getListIndex() const noexcept { return listIndex; }
    /** Whether the URI contains "time=". Render thread. */
    bool hasTime() const noexcept { return timed; }
    /** Whether the URI contains "clock=". Render thread. */
    bool usesClock() const noexcept { return clocked; }
    /** Render thread. */
    int getNumNamedParameters() const noexcept { return (int)names.size(); }
    /** The name at that position, empty past the end. Render thread. */
    juce::String getNamedParameterName (int index) const;
    /** The value at that position, 0 past the end. Render thread. */
    float getNamedParameterValue (int index) const;

    /** Render thread. */
    bool isShaderChanged() const noexcept { return shaderChanged; }
    /** Render thread. */
    bool areParametersChanged() const noexcept { return parametersChanged; }
    /** Render thread. */
    bool areClocksChanged() const noexcept { return clocksChanged; }
    /** Render thread. */
    bool isAudioChanged() const noexcept { return audioChanged; }
    /** Whether any change flag is set. Render thread. */
    bool hasChanges() const noexcept
    {
        return shaderChanged || parametersChanged || clocksChanged || audioChanged;
    }

private:
    void raiseAll() noexcept;

    bool shaderChanged = true;
    bool parametersChanged = true;
    bool clocksChanged = true;
    bool audioChanged = true;
    int target = -1;
    int previousTarget = -1;
    bool enabled = false;
    juce::String shaderUri;
    bool timed = false;
    bool clocked = false;
    int listIndex = -1;
    double intensity = 0.0;
    double parameter = 0.0;
    double barClock = 0.0;
    double cycleClock = 0.0;
    double audioEnergy = 0.0;
    std::vector<juce::String> names;
    std::vector<float> values;
};

} // namespace video
