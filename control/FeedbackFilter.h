#pragma once

#include "control/ControlAddress.h"
#include "control/ControlCommand.h"
#include "control/FeedbackRecorder.h"

#include <map>

namespace control
{

class ControlState;

/** Keeps the MIDI set-up from echoing back to a controller the value that one of its own commands has just
    set. Controllable objects record the SetNormal, SetNormalTakeOver and SetPolar commands they apply; a
    state of the same control that carries the recorded value is then held back, for as long as the control
    keeps that value. The first different value is sent and ends the suppression.

    One filter exists in the process, created on first use by getInstance and deleted by the control centre
    when it goes. While it exists it is the installed FeedbackRecorder. Both operations run under the
    filter's own mutex: record on the command-performing threads, shouldSend on the state delivery
    thread. */
class FeedbackFilter final : public FeedbackRecorder
{
public:
    /** The process-wide filter, created and installed as the recorder on first use. Any thread. */
    static FeedbackFilter& getInstance();

    /** Uninstalls and deletes the filter, if there is one; a later getInstance creates a fresh one. The
        control centre's destructor, while no command runs. */
    static void deleteInstance();

    /** Keeps a copy of a SetNormal, SetNormalTakeOver or SetPolar command as the last one for its address;
        other commands are ignored. The command-performing thread. */
    void record (const ControlCommand& command) override;

    /** False when the last recorded command for the state's address set exactly the state's value (the
        record stays); otherwise true, and a record with another value is dropped. The state delivery
        thread. */
    bool shouldSend (const ControlState& state);

private:
    FeedbackFilter() = default;

    std::map<ControlAddress, ControlCommand> lastCommands;
};

} // namespace control
