/*
 * Checks the life of a program and its application: the order of the start and shut-down steps,
 * the launch count, quitting, command lines and the global accessors. A recording program and a
 * recording application write into one log, so a single string shows how the program's hooks and
 * the application's steps interleave. The tests call initialiseApp and shutdown by hand, in that
 * order, where JUCE's own main loop would do it. The program must outlive its application, which
 * refers to it, and Program::getInstance gives a program only while that object lives.
 */
#include "program/Program.h"
#include "program/ProgramAccessors.h"
#include "program/ProgramBuildYear.h"

#include "control/ControlCenter.h"

#include "settings/Setting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsProvider.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace program_test
{

// Declares the launch counter the way the shell's settings provider does.
class LaunchCountProvider : public settings::SettingsProvider
{
public:
    int getNumSettings() const override { return 1; }
    // The id is 6 as in the shell's own settings, and launchCount below reads the value under this
    // same number.
    void getSettingIds (juce::Array<int>& ids) const override { ids.add (6); }
    void declareSetting (int, settings::Setting& setting) const override
    {
        setting.declare ("launchCount", settings::PropertyValue (0));
    }
};

// Records every hook, with whether the focus notifier registry ("+") and the control centre ("c") existed
// at that moment, and keeps its settings in a temporary folder.
class RecordingProgram : public program::Program
{
public:
    explicit RecordingProgram (const juce::File& folder,
                               const ProgramVersion& programVersion = {1, 4, 10, "Release"})
        : Program ("Selkirt Pro", "Halvorn", "com.halvorn.selkirt-pro", "XX-00000000-00", programVersion,
                   juce::URL ("https://first.example"), juce::URL ("https://second.example")),
          settingsFolder (folder)
    {
    }

    void note (const juce::String& what)
    {
        // The suffixes are part of the entry: "shutdown+c" and "shutdown" are different strings.
        // Log checks therefore test the hook and the state at that moment together, and a search
        // has to give the exact suffix.
        log.add (what + (getFocusNotifierRegistry() != nullptr ? "+" : "") +
                 (getControlCenter() != nullptr ? "c" : ""));
    }

    int run (const lube::Properties&, const lube::Values& values) override
    {
        // The positional values are kept in the order they came, for comparison with what the
        // command line should have left over.
        for (int i = 0; i < values.size(); ++i)
            runArguments.add (values.get (i).getString());
        // Not 0, so a test can tell a run from a parse that ended with printing the help or the
        // usage, which gives 0.
        return 7;
    }

    juce::File getSettingsFolder() override { return settingsFolder; }
    void beforeSettings() override { note ("beforeSettings"); }
    int initialise() override
    {
        note ("initialise");
        // Any value but 0 makes the start stop here, before the control centre is created.
        return initialiseResult;
    }
    void registerSettingsPages() override
    {
        note ("registerSettingsPages");
        // The provider is a local that is gone when this hook returns, while the setting it
        // declared is read and counted long after.
        LaunchCountProvider provider;
        getSettingsFile()->addProvider (provider);
    }
    void settingsLoaded() override { note ("settingsLoaded"); }
    void firstLaunch() override { note ("firstLaunch"); }
    void mainWindowShown() override { note ("mainWindowShown"); }
    void shutdown() override { note ("shutdown"); }
    bool quitRequested (bool) override { return acceptQuit; }
    void userIdentified (const juce::String& userName, const juce::String& email) override
    {
        // Added without note(), so this entry has no suffix whatever state the program is in.
        log.add ("user " + userName + " " + email);
    }
    void toggleAuxiliaryWindow() override { auxiliaryVisible = !auxiliaryVisible; }
    bool isAuxiliaryWindowVisible() override { return auxiliaryVisible; }

    juce::File settingsFolder;
    juce::StringArray log;
    juce::StringArray runArguments;
    int initialiseResult = 0;
    bool acceptQuit = true;
    bool auxiliaryVisible = false;
};

// Records the application's own steps into the program's log; a deferred quit is recorded instead of
// ending the tests' message loop. The control centre is the real one; the application adds a command of
// its own to JUCE's.
class RecordingApplication : public program::Program::MainWindowApplication
{
public:
    explicit RecordingApplication (RecordingProgram& p) : MainWindowApplication (p), recorder (p) {}

    // Most of these steps just record their name and do not call the base class, so no window,
    // settings provider or worker comes into being in these tests.
    void createBlinkClocks() override { recorder.note ("createBlinkClocks"); }
    void setControllerFolder (const juce::File&) override { recorder.note ("setControllerFolder"); }
    void createControlCenter() override
    {
        // The base class runs first, so that the entry already carries the "+c" of the registry
        // and the centre it made. Noting first would record the state before the step.
        MainWindowApplication::createControlCenter();
        recorder.note ("createControlCenter");
    }
    void addSettingsProvider() override { recorder.note ("addSettingsProvider"); }
    void removeSettingsProvider() override { recorder.note ("removeSettingsProvider"); }
    void createMainWindow() override { recorder.note ("createMainWindow"); }
    void showMainWindow() override { recorder.note ("showMainWindow"); }
    void deleteMainWindow() override { recorder.note ("deleteMainWindow"); }
    void stopWorkers() override { recorder.note ("stopWorkers"); }
    void performDeferredQuit() override { recorder.note ("performDeferredQuit"); }

    // Makes the request JUCE makes when the system asks the application to quit.
    void requestQuit() { systemRequestedQuit(); }

    static constexpr juce::CommandID recordCommand = 0x5e1c;

    void getAllCommands (juce::Array<juce::CommandID>& commands) override
    {
        // The base class's commands come first and are kept; without this call JUCE's quit command
        // would be missing from the centre.
        MainWindowApplication::getAllCommands (commands);
        commands.add (recordCommand);
    }

    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // Ids other than the test's own must go on to the base class, which describes its commands
        // itself.
        if (id == recordCommand)
            info.setInfo ("Record", "Records the hooks", "Testing", 0);
        else
            MainWindowApplication::getCommandInfo (id, info);
    }

    RecordingProgram& recorder;
};

static int launchCount (program::Program& p)
{
    return p.getSettingsFile()->getValue (6).getInt();
}

TEST (Program, TheMainWindowApplicationRunsItsStepsAndHooksInOrder)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());

    {
        // The inner scope ends the application before the log is compared and before the program's
        // pointers are checked.
        RecordingApplication application (program);
        static_cast<juce::JUCEApplicationBase&> (application).initialiseApp();
        EXPECT_EQ (launchCount (program), 1);

        // The centre is the program's, everyone's through the accessors, and holds the application's
        // commands: JUCE's own and the application's.
        auto* centre = program.getControlCenter();
        ASSERT_NE (centre, nullptr);
        EXPECT_EQ (control::ControlCenter::getInstance(), centre);
        EXPECT_EQ (torvane_program::getControlCenter(), centre);
        auto& commands = centre->getCommandManager();
        // A command of JUCE's and one of the application's are looked up, so that both sources are
        // shown to reach the centre.
        ASSERT_NE (commands.getCommandForID (juce::StandardApplicationCommandIDs::quit), nullptr);
        ASSERT_NE (commands.getCommandForID (RecordingApplication::recordCommand), nullptr);
        EXPECT_EQ (centre->getCommandName (RecordingApplication::recordCommand), "Record");

        application.shutdown();
    }

    // The first four steps have no suffix: neither the registry nor the centre exists until
    // createControlCenter, and both are then there in every later step. Even the last hook,
    // shutdown, still finds them, so they are released after it and not before.
    EXPECT_EQ (program.log.joinIntoString (" "),
               "createBlinkClocks setControllerFolder beforeSettings initialise createControlCenter+c "
               "addSettingsProvider+c registerSettingsPages+c settingsLoaded+c createMainWindow+c "
               "showMainWindow+c firstLaunch+c mainWindowShown+c removeSettingsProvider+c deleteMainWindow+c "
               "stopWorkers+c shutdown+c");
    EXPECT_EQ (program.getSettingsFile(), nullptr);
    EXPECT_EQ (program.getFocusNotifierRegistry(), nullptr);
    EXPECT_EQ (program.getControlCenter(), nullptr);
    EXPECT_EQ (control::ControlCenter::getInstance(), nullptr);
}

TEST (Program, TheSettingsFileLiesInTheSettingsFolderAndCountsLaunches)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());
    // The file is named after the program, "Selkirt Pro", in lower case.
    EXPECT_EQ (program.getSettingsFilePath(), folder.file ("selkirt pro.settings"));

    for (int launch = 1; launch <= 2; ++launch)
    {
        SCOPED_TRACE (launch);
        // Cleared for each round: otherwise the first round's "firstLaunch+c" would still be found
        // in the second.
        program.log.clear();
        RecordingApplication application (program);
        static_cast<juce::JUCEApplicationBase&> (application).initialiseApp();
        // The second round has a new application but the same folder, so its count of 2 comes from
        // the value the first round saved.
        EXPECT_EQ (launchCount (program), launch);
        application.shutdown();

        EXPECT_TRUE (folder.file ("selkirt pro.settings").existsAsFile());
        EXPECT_EQ (program.log.contains ("firstLaunch+c"), launch == 1);
    }
}

TEST (Program, AFailingInitialiseStopsBeforeTheControlCentreAndShutDownStillCleansUp)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());
    program.initialiseResult = 1;

    RecordingApplication application (program);
    static_cast<juce::JUCEApplicationBase&> (application).initialiseApp();
    // The settings file is made before initialise is called, so it exists even though the start
    // was broken off.
    EXPECT_NE (program.getSettingsFile(), nullptr);
    EXPECT_EQ (program.log.joinIntoString (" "),
               "createBlinkClocks setControllerFolder beforeSettings initialise");
    EXPECT_EQ (program.getControlCenter(), nullptr);

    application.shutdown();
    EXPECT_EQ (program.getSettingsFile(), nullptr);
    // The bare "shutdown" matches only an entry without suffix: the hook ran although the start
    // had failed, and at that time there was neither a registry nor a centre.
    EXPECT_TRUE (program.log.contains ("shutdown"));
}

TEST (Program, AnAcceptedQuitCompletesLaterAndARefusedOneNever)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());
    RecordingApplication application (program);

    program.acceptQuit = false;
    application.requestQuit();
    // Gives a quit that was posted by mistake the chance to run, as the log would be empty right
    // after the request in either case.
    testing_support::drainMessages();
    EXPECT_FALSE (program.log.contains ("performDeferredQuit"));

    program.acceptQuit = true;
    application.requestQuit();
    // An accepted quit is not carried out within the request but in a later message. The
    // application was never initialised, hence the entry without suffix.
    EXPECT_FALSE (program.log.contains ("performDeferredQuit"));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return program.log.contains ("performDeferredQuit"); }));
}

// Parses the arguments with stdout captured; returns the exit code and the printed text.
static std::pair<int, std::string> parseCapturing (program::Program& p, const juce::StringArray& arguments)
{
    // The capture has to start before the parse and ends when the text is fetched. The result is
    // kept in between, so that the text is taken after everything has been printed.
    testing::internal::CaptureStdout();
    const int result = p.parseCommandLine (arguments);
    return {result, testing::internal::GetCapturedStdout()};
}

TEST (Program, HelpAndUsageArePrintedAndEverythingElseRuns)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());
    // The name is the file name of argument zero without its folder. The two blanks before the
    // line's end belong to the text, as the comparison is exact.
    const std::string usage = "selkirt_app [ -h | help ] [ -u | usage ] [ -- ] [ ... ]  \n";
    // The notice's year is the build's (its configure step's): a build made before a new year keeps it.
    EXPECT_LE (program::programBuildYear, juce::Time::getCurrentTime().getYear());
    const std::string help = "Selkirt Pro 1.4.10 (64bits)\nCopyright " +
                             std::to_string (program::programBuildYear) + " Halvorn\n\n" + usage + "\n";

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        int result;
        std::string printed;
        juce::StringArray positional;
    };

    // Help and usage end the parse with 0 and nothing is run. An unknown "-x" is no error but
    // becomes a positional value. Options count only before the first positional value, so in "f
    // --help" both words are passed on. A "--" ends the options and is itself dropped, which
    // leaves "-h" as a plain value.
    const Case cases[] = {
        {"-h", {"/opt/selkirt_app", "-h"}, 0, help, {}},
        {"--help", {"/opt/selkirt_app", "--help"}, 0, help, {}},
        {"-u", {"/opt/selkirt_app", "-u"}, 0, usage, {}},
        {"--usage", {"/opt/selkirt_app", "--usage"}, 0, usage, {}},
        {"-x", {"/opt/selkirt_app", "-x"}, 7, "", {"-x"}},
        {"f --help", {"/opt/selkirt_app", "f", "--help"}, 7, "", {"f", "--help"}},
        {"-- -h", {"/opt/selkirt_app", "--", "-h"}, 7, "", {"-h"}},
        {"nothing", {"/opt/selkirt_app"}, 7, "", {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One program serves all cases, so the values of the case before have to go first.
        program.runArguments.clear();
        const auto [result, printed] = parseCapturing (program, c.arguments);
        EXPECT_EQ (result, c.result);
        EXPECT_EQ (printed, c.printed);
        EXPECT_EQ (program.runArguments, c.positional);
        // The program keeps the whole command line, including argument zero and the "--" that the
        // positional values lack.
        EXPECT_EQ (program.getArguments(), c.arguments);
    }
}

// A program that needs one argument, so that a command line can be bad.
class ProgramWithRequiredArgument : public RecordingProgram
{
public:
    using RecordingProgram::RecordingProgram;
    void declareOptions (program::CommandLineParser& parser) override
    {
        // The base class declares the help and usage options, which still appear in the usage line
        // printed for a bad command line.
        Program::declareOptions (parser);
        parser.addArgument ("session");
    }
};

// A program whose declaration adds a flag that counts its destructions, then may throw.
class ProgramWithCountedDeclaration : public RecordingProgram
{
public:
    using RecordingProgram::RecordingProgram;

    class CountedFlag final : public program::CommandLineParser::FlagParser
    {
    public:
        // Holds a reference to the program's counter, since the flag is destroyed together with
        // its parser and the count has to be read after that.
        explicit CountedFlag (int& count) : FlagParser (false, 'q', "quiet", "quiet"), destroyed (count) {}
        ~CountedFlag() override { ++destroyed; }
        // A copy shares the counter, so copies made and destroyed by a parser would be counted
        // too, and the exact totals in the test would change.
        [[nodiscard]] CountedFlag* clone() const override { return new CountedFlag (destroyed); }

    private:
        int& destroyed;
    };

    void declareOptions (program::CommandLineParser& parser) override
    {
        Program::declareOptions (parser);
        // The parser takes over the flag made here: nothing else deletes it, and its destruction
        // stands for that of the parser.
        parser.addOption (new CountedFlag (destroyedFlags));
        // Thrown after the flag was added, so that there is a parser with something to destroy on
        // this way out.
        if (declarationThrows)
            throw std::runtime_error ("the declaration failed");
    }

    int destroyedFlags = 0;
    bool declarationThrows = false;
};

TEST (Program, EveryParseAndUsageTextDestroysItsParserOnEveryWayOut)
{
    testing_support::TempDirectory folder;
    ProgramWithCountedDeclaration program (folder.getFolder());

    // The counter is never reset and the numbers add up: 1 for this run, 2 more for the usage,
    // which builds a second parser for its text, then 1 for each of the two calls that throw, 5 in
    // the end.
    parseCapturing (program, {"/opt/selkirt_app", "f"}); // parsed and run
    EXPECT_EQ (program.destroyedFlags, 1);
    parseCapturing (program, {"/opt/selkirt_app", "-u"}); // the parse's parser, then the usage text's
    EXPECT_EQ (program.destroyedFlags, 3);

    program.declarationThrows = true;
    EXPECT_THROW (program.parseCommandLine ({"/opt/selkirt_app"}), std::runtime_error);
    EXPECT_EQ (program.destroyedFlags, 4);
    // The usage text declares the options on a parser of its own, so it throws in the same way and
    // must clean up as well.
    EXPECT_THROW (program.getUsageLine(), std::runtime_error);
    EXPECT_EQ (program.destroyedFlags, 5);
}

TEST (Program, ABadCommandLinePrintsTheErrorAndTheUsageAndFails)
{
    testing_support::TempDirectory folder;
    ProgramWithRequiredArgument program (folder.getFolder());

    // The required argument is missing, so the parse fails before run is reached, and the list of
    // run arguments stays empty.
    const auto [result, printed] = parseCapturing (program, {"/opt/selkirt_app"});
    EXPECT_NE (result, 0);
    // The error comes first, then an empty line and the usage, where the required argument stands
    // in angle brackets after the options.
    EXPECT_EQ (printed, "Error: Bad command line.\n\nselkirt_app [ -h | help ] [ -u | usage ] [ -- ] "
                        "[ ... ]  <session> \n");
    EXPECT_TRUE (program.runArguments.isEmpty());
}

TEST (Program, TheExecutableAndItsFoldersComeFromArgumentZero)
{
    testing_support::TempDirectory folder;
    RecordingProgram program (folder.getFolder());
    // The folders follow from the path as text, and these files need not exist. The resources lie
    // beside the executable's folder: /opt/selkirt/bin gives /opt/selkirt/Resources. The "-u"
    // keeps the program from being run.
    parseCapturing (program, {"/opt/selkirt/bin/selkirt_app", "-u"});

    EXPECT_EQ (program.getExecutableFile(), juce::File ("/opt/selkirt/bin/selkirt_app"));
    EXPECT_EQ (program.getExecutableFolder(), juce::File ("/opt/selkirt/bin"));
    EXPECT_EQ (program.getResourcesFolder(), juce::File ("/opt/selkirt/Resources"));

    // A relative path with a folder in it is resolved against the working folder, unlike the bare
    // name below.
    parseCapturing (program, {"bin/selkirt_app", "-u"});
    EXPECT_EQ (program.getExecutableFile(),
               juce::File::getCurrentWorkingDirectory().getChildFile ("bin/selkirt_app"));

    // A bare name was found on the PATH: the running executable is the one, wherever the working folder.
    parseCapturing (program, {"selkirt_app", "-u"});
    // On Linux this link leads to the file of the running process, here the test program itself,
    // whatever name argument zero gave.
    const auto running = juce::File ("/proc/self/exe").getLinkedTarget();
    EXPECT_EQ (program.getExecutableFile(), running);
    EXPECT_EQ (program.getResourcesFolder(), running.getParentDirectory().getSiblingFile ("Resources"));
}

TEST (Program, TheGlobalAccessorsReadTheCurrentProgram)
{
    testing_support::TempDirectory folder;
    // The stage is "Beta2" here to show that the name with its stage drops the number and ends in
    // "Beta".
    RecordingProgram program (folder.getFolder(), {1, 4, 10, "Beta2"});

    EXPECT_EQ (program::Program::getInstance(), &program);
    EXPECT_EQ (torvane_program::getApplicationName(), "Selkirt Pro");
    EXPECT_EQ (torvane_program::getApplicationNameWithStage(), "Selkirt Pro Beta");
    EXPECT_EQ (torvane_program::getFullApplicationName(), program.getFullName());
    EXPECT_EQ (torvane_program::getCompanyName(), "Halvorn");
    EXPECT_EQ (torvane_program::getApplicationId(), "com.halvorn.selkirt-pro");
    EXPECT_EQ (torvane_program::getTrackingId(), "XX-00000000-00");
    EXPECT_EQ (torvane_program::getSettingsFolder(), folder.getFolder());
    EXPECT_EQ (&torvane_program::getProgramVersion(), &program.getVersion());
    EXPECT_EQ (torvane_program::getWebAddress (0).toString (true), "https://first.example");
    EXPECT_EQ (torvane_program::getWebAddress (1).toString (true), "https://second.example");
    // There are two addresses, so index 5 is out of range and gives the last one.
    EXPECT_EQ (torvane_program::getWebAddress (5).toString (true), "https://second.example");
    EXPECT_EQ (torvane_program::getControlCenter(), nullptr);

    // Before a settings file exists, saving does nothing.
    EXPECT_EQ (torvane_program::getSettingsFile(), nullptr);
    // Both ways of saving are tried, through the accessor and on the program. The program's
    // reports false, and no file may appear in the folder.
    torvane_program::saveSettings();
    EXPECT_FALSE (program.saveSettings());
    EXPECT_FALSE (folder.file ("selkirt pro.settings").exists());

    torvane_program::notifyUserIdentified ("ann", "ann@example.org");
    EXPECT_TRUE (program.log.contains ("user ann ann@example.org"));

    EXPECT_FALSE (torvane_program::isPreferencesVisible());
    // The toggle goes through the accessor to the program's own hook, which flips its flag, and
    // the next query reads that flag back.
    torvane_program::togglePreferences();
    EXPECT_TRUE (torvane_program::isPreferencesVisible());
}

TEST (Program, TheCurrentProgramEndsWithItsObject)
{
    testing_support::TempDirectory folder;
    {
        // The inner scope destroys the program, after which the current program must be null and
        // not a pointer to the dead object.
        RecordingProgram program (folder.getFolder());
        EXPECT_EQ (program::Program::getInstance(), &program);
    }
    EXPECT_EQ (program::Program::getInstance(), nullptr);
}

} // namespace program_test
