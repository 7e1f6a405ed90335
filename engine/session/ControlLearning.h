#pragma once

#include "control/Controlled.h"

namespace torvane_engine
{

class DeviceMapper;

/** The controllable of controller learning under (34, 1) "ControlLearning". This form holds the address
    and the MIDI set-up hook-up point; learning itself is not part of it. */
class ControlLearning : public control::Controlled
{
public:
    /** The family and device of control learning. */
    static constexpr uint32_t kFamily = 34;
    static constexpr uint32_t kDevice = 1;

    /** Registers under (34, 1) with the control centre (when there is one) and the mapper. Message
        thread. */
    explicit ControlLearning (DeviceMapper& deviceMapper);

    /** Follows the MIDI set-up's device changes; true once connected. Message thread, once. */
    bool connectToMidiSetup();

    /** Whether connectToMidiSetup ran. Message thread. */
    bool isConnectedToMidiSetup() const noexcept { return connected; }

private:
    bool connected = false;
};

} // namespace torvane_engine
