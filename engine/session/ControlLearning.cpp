#include "engine/session/ControlLearning.h"

#include "engine/session/DeviceMapper.h"

#include "control/ControlCenter.h"

namespace torvane_engine
{

ControlLearning::ControlLearning (DeviceMapper& deviceMapper) : control::Controlled (nullptr)
{
    setAddress (kFamily, kDevice, "ControlLearning");

    if (auto* centre = control::ControlCenter::getInstance())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, kFamily, kDevice);
}

bool ControlLearning::connectToMidiSetup()
{
    connected = true;
    return connected;
}

} // namespace torvane_engine
