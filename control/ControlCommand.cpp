/*
 * Compares, prints and reads commands as an address followed by an action; the text parse hands
 * its work to the stream parse, and the flag takes no part in comparison or text.
 */
#include "control/ControlCommand.h"

#include "control/ControlScanner.h"

namespace control
{

ControlCommand::ControlCommand (const ControlAddress& commandAddress) noexcept : address (commandAddress) {}

ControlCommand::ControlCommand (const ControlAddress& commandAddress, const ControlAction& commandAction)
    : address (commandAddress), action (commandAction)
{
}

bool ControlCommand::operator== (const ControlCommand& other) const
{
    return address == other.address && action == other.action;
}

bool ControlCommand::operator<(const ControlCommand& other) const
{
    // The address decides first, so sorting keeps commands for one address together; the action
    // only breaks ties.
    if (address != other.address)
        return address < other.address;
    return action < other.action;
}

juce::String ControlCommand::toString() const
{
    return address.toString() + " .= " + action.toString();
}

bool ControlCommand::parse (lube::TokenStream& tokens)
{
    // Read into copies, so that a command broken off half way leaves this one as it was.
    ControlAddress readAddress (address);
    ControlAction readAction (action);
    // The order is that of the text, and the first part that fails to read skips the rest.
    if (!readAddress.parse (tokens) || !ControlScanner::accept (tokens, ControlScanner::Token::assign) ||
        !readAction.parse (tokens))
        return false;

    address = readAddress;
    action = std::move (readAction);
    return true;
}

bool ControlCommand::parse (const juce::String& text)
{
    // The lambda's argument is a stream, which selects the other overload, so this does not
    // recurse.
    return readControlText (text, [this] (lube::TokenStream& tokens) { return parse (tokens); });
}

} // namespace control
