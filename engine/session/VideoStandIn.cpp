/*
 * Gives the mapper, and the control centre when there is one, a video object with a fixed address
 * that answers picture requests with a null image.
 */
#include "engine/session/VideoStandIn.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"

#include "control/ControlCenter.h"

namespace torvane_engine
{

VideoStandIn::VideoStandIn (DeviceMapper& deviceMapper) : control::Controlled (nullptr)
{
    // Set before the object is registered anywhere.
    setAddress (kFamily, kDevice, "Video");

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, kFamily, kDevice);
}

juce::Image VideoStandIn::extractImage (const juce::File&, double)
{
    return {};
}

} // namespace torvane_engine
