#include "settings/ComputerIdRetriever.h"

#include "settings/Machine.h"

namespace machine
{

ComputerIdRetriever::ComputerIdRetriever() : juce::Thread ("ComputerIdRetriever") {}

ComputerIdRetriever::~ComputerIdRetriever()
{
    // The computation reads a few small files and cannot be interrupted: wait for it, never kill it.
    stopThread (-1);
}

void ComputerIdRetriever::run()
{
    getComputerId (false);
}

} // namespace machine
