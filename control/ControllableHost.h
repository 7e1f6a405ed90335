#pragma once

namespace control
{

class ControlCommand;
class ControlState;
class ControlValue;
class NormalValueControl;

/** What controllable objects ask of the control centre: soft take-over for their Normal value controls,
    and the posting of their states. The control centre implements it and installs itself for its
    lifetime; without one installed, Normal controls are set plainly and states go nowhere. */
class ControllableHost
{
public:
    virtual ~ControllableHost() = default;

    /** Applies the command to a Normal value control with the soft take-over bookkeeping, reading the
        control with its getValue and writing it with its setValue; value is scratch space for the
        control's value. The thread that performs the command. */
    virtual void applyNormal (NormalValueControl& control, const ControlCommand& command,
                              ControlValue& value) = 0;

    /** Offers a state change to the state-change listeners. Any thread. */
    virtual void postState (const ControlState& state) = 0;

    /** The installed host, or null. Any thread. */
    static ControllableHost* getCurrent() noexcept;

    /** Installs the host (null removes it). The host's owner, while no command runs. */
    static void setCurrent (ControllableHost* host) noexcept;
};

} // namespace control
