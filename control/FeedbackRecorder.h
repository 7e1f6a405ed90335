#pragma once

namespace control
{

class ControlCommand;

/** Where controllable objects record the commands they apply that set a value a controller might echo
    back (SetNormal, SetNormalTakeOver and SetPolar with flag 0). The controller feedback filter
    implements it and installs itself for its lifetime; without one installed, nothing is recorded. */
class FeedbackRecorder
{
public:
    virtual ~FeedbackRecorder() = default;

    /** Records the command. The thread that performs the command. */
    virtual void record (const ControlCommand& command) = 0;

    /** The installed recorder, or null. Any thread. */
    static FeedbackRecorder* getCurrent() noexcept;

    /** Installs the recorder (null removes it). The recorder's owner, while no command runs. */
    static void setCurrent (FeedbackRecorder* recorder) noexcept;
};

} // namespace control
