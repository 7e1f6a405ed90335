/*
 * Setters store a value and raise one of four change flags; getters hand the value out and, when
 * told to consume, clear the flag again. Switching the slot, aiming it elsewhere or giving it
 * another shader raises the flags together, since what was applied before no longer holds. The
 * clock flag depends on the shader: setters raise it only while the URI contains "clock=".
 */
#include "video/fx/FxModel.h"

#include <cmath>

namespace video
{

namespace
{

    // The tolerance is absolute: neighbouring doubles between 1 and 2 count as equal, while above
    // 2 only identical ones do. NaN equals nothing, so setting it counts as a change each time.
    bool sameDouble (double a, double b)
    {
        return std::abs (a - b) <= 2.220446049250313e-16;
    }

} // namespace

void FxModel::raiseAll() noexcept
{
    shaderChanged = true;
    parametersChanged = true;
    clocksChanged = clocked;
    audioChanged = true;
}

void FxModel::setEnabled (bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    raiseAll();
}

void FxModel::setTarget (int id)
{
    if (id == target)
        return;
    previousTarget = target;
    target = id;
    raiseAll();
}

void FxModel::setShaderUri (int newListIndex, const juce::String& uri)
{
    // Stored before the comparison, so a shader that only moved in the list gets its new position
    // without being applied again.
    listIndex = newListIndex;
    const auto value = uri.isEmpty() ? juce::String ("halvorn_fx_identity/") : uri;
    if (value == shaderUri)
        return;
    shaderUri = value;
    timed = value.contains ("time=");
    clocked = value.contains ("clock=");
    // Has to follow the two searches of the URI, because raiseAll reads clocked.
    raiseAll();
}

void FxModel::setIntensity (double value)
{
    if (sameDouble (value, intensity))
        return;
    intensity = value;
    parametersChanged = true;
}

void FxModel::setParameter (double value)
{
    if (sameDouble (value, parameter))
        return;
    parameter = value;
    parametersChanged = true;
}

void FxModel::setNamedParameter (const juce::String& name, float value)
{
    // names and values run in parallel: the position found in one picks the entry of the other, so
    // both must grow together.
    auto at = std::find (names.begin(), names.end(), name);
    if (at == names.end())
    {
        names.push_back (name);
        values.push_back (0.0f);
        at = names.end() - 1;
    }
    auto& stored = values[(size_t)(at - names.begin())];
    if (stored != value)
        parametersChanged = true;
    stored = value;
}

void FxModel::setBarClock (double value)
{
    if (sameDouble (value, barClock))
        return;
    barClock = value;
    clocksChanged = clocked;
}

void FxModel::setCycleClock (double value)
{
    if (sameDouble (value, cycleClock))
        return;
    cycleClock = value;
    clocksChanged = clocked;
}

bool FxModel::setAudioEnergy (double value)
{
    if (sameDouble (value, audioEnergy))
        return false;
    audioEnergy = value;
    audioChanged = true;
    return true;
}

void FxModel::setAllChanged (bool on) noexcept
{
    shaderChanged = on;
    parametersChanged = on;
    audioChanged = on;
    clocksChanged = on && clocked;
}

juce::String FxModel::getShaderUri (bool consume)
{
    if (consume)
        shaderChanged = false;
    return shaderUri;
}

// One flag covers both knobs and the named parameters, so consuming either knob clears it for the
// rest; a caller has to take them all in the same pass.
double FxModel::getIntensity (bool consume)
{
    if (consume)
        parametersChanged = false;
    return intensity;
}

double FxModel::getParameter (bool consume)
{
    if (consume)
        parametersChanged = false;
    return parameter;
}

double FxModel::getBarClock (bool consume)
{
    if (consume)
        clocksChanged = false;
    return barClock;
}

double FxModel::getCycleClock (bool consume)
{
    if (consume)
        clocksChanged = false;
    return cycleClock;
}

double FxModel::getAudioEnergy (bool consume)
{
    if (consume)
        audioChanged = false;
    return audioEnergy;
}

juce::String FxModel::getNamedParameterName (int index) const
{
    return index >= 0 && index < (int)names.size() ? names[(size_t)index] : juce::String();
}

float FxModel::getNamedParameterValue (int index) const
{
    return index >= 0 && index < (int)values.size() ? values[(size_t)index] : 0.0f;
}

} // namespace video
