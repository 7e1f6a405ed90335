/*
 * Drives a control centre with random commands from a background thread. toggle creates the shared
 * tester and starts its thread, or destroys the one that runs; run repeats runOnePass with a pause
 * in between. A pass draws an address, gives up if the alias or the control's description rules it
 * out, lets chooseAction pick a value for the control's kind, and performs the command. The thread
 * uses the centre, the translator and the log stream, so all three must outlive the tester.
 */
#include "control/MonkeyQuest.h"

#include "control/AliasTranslator.h"
#include "control/ControlAction.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/Controllable.h"
#include "control/Modifiers.h"

#include <iostream>
#include <memory>

namespace control
{

namespace
{
    // The running tester started by toggle; null when none runs. Changed only by the toggling thread.
    std::unique_ptr<MonkeyQuest> runningMonkeyQuest;

    constexpr int monkeyQuestPauseMs = 200;

    bool isAliasLeftAloneByMonkeyQuest (const juce::String& alias)
    {
        // Matching is case-sensitive and, apart from the "app(" prefix, works at any position:
        // "fileSaveAs" is left alone, "filesave" is not.
        return alias.contains ("MonkeyCommandTesting") || alias.startsWith ("app(") ||
               alias.contains ("Save") || alias.contains ("New");
    }

    // 1/c (Normal) or 2/c - 1 (Polar) for c uniform in 0 to 4, where 0 counts as 1.
    double monkeyQuestFraction (juce::Random& random)
    {
        // The draws 0 to 4 give 1, 1, 1/2, 1/3 and 1/4, so the full value comes up twice as often
        // as each other one. As Polar these become 1, 1, 0, -1/3 and -1/2.
        const int c = random.nextInt (5);
        return c <= 1 ? 1.0 : 1.0 / c;
    }

} // namespace

bool MonkeyQuest::chooseAction (int32_t kind, ControlAction& action, ControlValue& argument)
{
    auto& random = juce::Random::getSystemRandom();
    using Kind = ControlValue::Kind;
    using Types = ControlAction::Types;

    switch (kind)
    {
    case Kind::trigger:
        // The argument is handed back for the log; a trigger or a toggle has none, so it is
        // emptied.
        argument = ControlValue();
        action = ControlAction (Types::trigger);
        return true;
    case Kind::logic:
        argument = ControlValue();
        action = ControlAction (Types::toggleLogic);
        return true;
    case Kind::integer:
        argument = ControlValue (ControlValue::integerTag, random.nextInt (128));
        action = ControlAction (Types::setInteger, argument, 0);
        return true;
    case Kind::normal:
        argument = ControlValue (ControlValue::normalTag, monkeyQuestFraction (random));
        action = ControlAction (Types::setNormal, argument, 0);
        return true;
    case Kind::polar:
        argument = ControlValue (ControlValue::polarTag, 2.0 * monkeyQuestFraction (random) - 1.0);
        action = ControlAction (Types::setPolar, argument, 0);
        return true;
    case Kind::real:
        argument = ControlValue (ControlValue::realTag, random.nextDouble());
        action = ControlAction (Types::setReal, argument, 0);
        return true;
    default:
        return false;
    }
}

MonkeyQuest::MonkeyQuest (const AliasTranslator* aliasTranslator, Controllable& centreToDrive,
                          std::ostream& logStream)
    : juce::Thread ("MonkeyQuest"), translator (aliasTranslator), centre (centreToDrive), log (logStream)
{
}

MonkeyQuest::~MonkeyQuest()
{
    // Waits without a time limit until run has returned, because a pass still in progress uses the
    // members destroyed next.
    stopThread (-1);
}

void MonkeyQuest::run()
{
    // A pass that found nothing to drive pauses too: retrying at once would keep a core busy.
    while (!threadShouldExit())
    {
        runOnePass();
        // stopThread wakes this wait, so stopping does not have to sit out the pause.
        wait (monkeyQuestPauseMs);
    }
}

bool MonkeyQuest::runOnePass()
{
    ControlAddress address;

    // Without a translator the address stays as constructed and the alias is empty; the alias
    // filter lets that pass, and getControlInfo decides.
    if (translator != nullptr)
        translator->getRandomAddress (address);

    const auto alias = translator != nullptr ? translator->getAlias (address) : juce::String();

    if (isAliasLeftAloneByMonkeyQuest (alias))
        return false;

    ControlInfo info;

    if (!centre.getControlInfo (address, info) || !info.isInput() || info.hidden)
        return false;

    ControlAction action;
    ControlValue argument;

    if (!chooseAction (info.kind, action, argument))
        return false;

    const ControlCommand command (address, action);
    const Modifiers modifiers;

    // Logged before the command runs, and writeLine flushes each line, so if the command hangs or
    // crashes the log ends with its alias and value and without "dispatched".
    writeLine ("Command");
    writeLine (alias);
    writeLine ("with value");
    writeLine (argument.toString());

    centre.performCommand (command, modifiers);

    writeLine ("dispatched");
    return true;
}

void MonkeyQuest::writeLine (const juce::String& line)
{
    log << line.toStdString() << std::endl;
}

bool MonkeyQuest::toggle (const AliasTranslator* aliasTranslator, Controllable& centreToDrive)
{
    // A running tester is only stopped, whatever centre is passed; driving another centre takes a
    // second call. The reset blocks until the thread has ended.
    if (runningMonkeyQuest != nullptr)
    {
        runningMonkeyQuest.reset();
        return false;
    }

    runningMonkeyQuest = std::make_unique<MonkeyQuest> (aliasTranslator, centreToDrive, std::cerr);
    runningMonkeyQuest->startThread();
    return true;
}

void MonkeyQuest::stopFor (const Controllable& centreToForget)
{
    // A tester driving another centre keeps running. Call this before the centre is destroyed:
    // once it returns, no tester thread uses that centre any more.
    if (runningMonkeyQuest != nullptr && &runningMonkeyQuest->centre == &centreToForget)
        runningMonkeyQuest.reset();
}

bool MonkeyQuest::isRunning() noexcept
{
    return runningMonkeyQuest != nullptr;
}

} // namespace control
