#pragma once

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/sqlite/Database.h"

#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace library_testing
{

/** Records every statement text that a connection runs (SQLite's statement trace). */
class StatementTrace
{
public:
    explicit StatementTrace (sqlite_wrapper::Database& database) : connection (database.getHandle())
    {
        sqlite3_trace_v2 (connection, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }

    ~StatementTrace() { sqlite3_trace_v2 (connection, 0, nullptr, nullptr); }

    /** The statements seen so far. */
    juce::StringArray get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return texts;
    }

    /** How many statements seen so far start with the text (ignoring case). */
    int count (const juce::String& start) const
    {
        int n = 0;
        for (const auto& text : get())
            n += text.trimStart().startsWithIgnoreCase (start) ? 1 : 0;
        return n;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        texts.clear();
    }

private:
    static int callback (unsigned, void* context, void*, void* text)
    {
        auto* self = static_cast<StatementTrace*> (context);
        const std::lock_guard<std::mutex> lock (self->mutex);
        self->texts.add (juce::String::fromUTF8 (static_cast<const char*> (text)));
        return 0;
    }

    sqlite3* connection;
    mutable std::mutex mutex;
    juce::StringArray texts;
};

/** Runs the sqlite3 command-line shell on a file with a script; its output. */
inline juce::String runSqliteShell (const juce::File& file, const juce::String& script)
{
    const auto scriptFile = juce::File::createTempFile (".sql");
    scriptFile.replaceWithText (script);
    const auto run = testing_support::runToolForOutput ({"sqlite3", file.getFullPathName()},
                                                        {.withErrors = true, .input = scriptFile});
    scriptFile.deleteFile();
    return run.output;
}

/** A sqlite3 shell holding the file with an exclusive transaction until destroyed: another instance. */
class OtherInstance
{
public:
    explicit OtherInstance (const juce::File& file) : marker (juce::File::createTempFile (".held"))
    {
        const auto command = "sqlite3 " + file.getFullPathName().quoted ('\'') + " > /dev/null 2>&1";
        pipe = popen (command.toRawUTF8(), "w");
        if (pipe != nullptr)
        {
            // The marker appears once the shell has run its BEGIN EXCLUSIVE.
            const auto script =
                "BEGIN EXCLUSIVE;\n.shell touch " + marker.getFullPathName().quoted ('\'') + "\n";
            std::fputs (script.toRawUTF8(), pipe);
            std::fflush (pipe);
        }
    }

    /** True once the shell holds the file. */
    bool holds() const { return marker.existsAsFile(); }

    ~OtherInstance()
    {
        if (pipe != nullptr)
        {
            std::fputs ("ROLLBACK;\n.quit\n", pipe);
            pclose (pipe);
        }
        marker.deleteFile();
    }

    /** True once the shell holds the file exclusively: even a plain connection's read finds it busy (a
        shell still opening the file holds only a shared lock, which reads pass). */
    static bool isHeld (const juce::File& file)
    {
        sqlite3* probe = nullptr;
        if (sqlite3_open (file.getFullPathName().toRawUTF8(), &probe) != SQLITE_OK)
        {
            sqlite3_close (probe);
            return false;
        }
        const auto result =
            sqlite3_exec (probe, "SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
        sqlite3_close (probe);
        return result == SQLITE_BUSY;
    }

private:
    juce::File marker;
    FILE* pipe = nullptr;
};

/** This test program run again as another process of the library: its test
    "LibraryChildProcess.DISABLED_OpensTheLibraryOfItsFolder" opens the library of the folder and says
    how that ended ("ready", or "locked: " and the reason) on a pipe. Asked to pause, it also says each
    upgrade step it reaches and waits there for a line back. The launcher, when given, runs the program
    (a command that drops a right or mounts the folder read-only, then runs its arguments). The settings
    ("NAME=value") are added to its environment. */
class LibraryProcess
{
public:
    LibraryProcess (const juce::File& folder, bool videoEdition, bool pauseAtSteps,
                    const juce::StringArray& launcher = {}, const juce::StringArray& settings = {})
    {
        int toParent[2] = {-1, -1}, toChild[2] = {-1, -1};
        if (pipe2 (toParent, O_CLOEXEC) != 0 || pipe2 (toChild, O_CLOEXEC) != 0)
            return;
        fromChild = toParent[0];
        intoChild = toChild[1];

        juce::StringArray arguments (launcher);
        arguments.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        arguments.add ("--gtest_filter=LibraryChildProcess.*");
        arguments.add ("--gtest_also_run_disabled_tests");
        std::vector<std::string> texts;
        for (const auto& a : arguments)
            texts.push_back (a.toStdString());
        std::vector<std::string> environment{
            "SELKIRT_LIBRARY_CHILD_FOLDER=" + folder.getFullPathName().toStdString(),
            std::string ("SELKIRT_LIBRARY_CHILD_VIDEO=") + (videoEdition ? "1" : "0"),
            std::string ("SELKIRT_LIBRARY_CHILD_PAUSE=") + (pauseAtSteps ? "1" : "0")};
        for (const auto& setting : settings)
            if (setting.isNotEmpty())
                environment.push_back (setting.toStdString());
        for (auto** e = environ; *e != nullptr; ++e)
            environment.emplace_back (*e);
        const auto pointers = [] (std::vector<std::string>& list)
        {
            std::vector<char*> result;
            for (auto& text : list)
                result.push_back (text.data());
            result.push_back (nullptr);
            return result;
        };
        auto argv = pointers (texts);
        auto envp = pointers (environment);

        // The child writes on descriptor 3 and reads descriptor 4; its test report is not wanted.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2 (&actions, toParent[1], 3);
        posix_spawn_file_actions_adddup2 (&actions, toChild[0], 4);
        if (posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            child = -1;
        posix_spawn_file_actions_destroy (&actions);
        ::close (toParent[1]);
        ::close (toChild[0]);
    }

    ~LibraryProcess()
    {
        closePipes();
        waitForExit();
    }

    LibraryProcess (const LibraryProcess&) = delete;
    LibraryProcess& operator= (const LibraryProcess&) = delete;

    /** The child's next line, without its end; empty when it ended or said nothing within the time. */
    juce::String readLine (int timeoutMs = 120000)
    {
        std::string line;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (fromChild >= 0)
        {
            const auto left = (int)(deadline - juce::Time::getMillisecondCounter());
            pollfd ready{fromChild, POLLIN, 0};
            if (left <= 0 || ::poll (&ready, 1, left) <= 0)
                break;
            char c = 0;
            if (::read (fromChild, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return juce::String (line);
    }

    /** Sends the child a line (lets a paused child go on). */
    void writeLine (const juce::String& text)
    {
        const auto line = text.toStdString() + "\n";
        if (intoChild >= 0)
            juce::ignoreUnused (::write (intoChild, line.data(), line.size()));
    }

    /** Ends the child at once, as a crash or a kill would (SIGKILL), and waits for its end. */
    void kill()
    {
        if (child > 0)
            ::kill (child, SIGKILL);
        waitForExit();
    }

    /** Waits for the child's end; its exit status (-1 when it did not run or end normally). */
    int waitForExit()
    {
        if (child > 0)
        {
            int status = 0;
            if (::waitpid (child, &status, 0) == child)
                exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            child = -1;
        }
        return exitStatus;
    }

private:
    void closePipes()
    {
        for (auto* fd : {&fromChild, &intoChild})
            if (*fd >= 0)
            {
                ::close (*fd);
                *fd = -1;
            }
    }

    pid_t child = -1;
    int fromChild = -1, intoChild = -1;
    int exitStatus = -1;
};

/** A temporary user data folder and edition for the library; the environment is restored afterwards. */
class LibraryFolder
{
public:
    explicit LibraryFolder (bool videoEdition = false, bool drumming = false)
    {
        auto& e = samples::LibraryEnvironment::get();
        saved = e;
        const auto data = folder.getFolder();
        e.dataFolder = [data] { return data; };
        e.featureEnabled = [videoEdition, drumming] (const juce::String& name)
        { return (name == "Selkirt" && videoEdition) || (name == "Drumming" && drumming); };
        e.saveSettings = [] {};
    }

    ~LibraryFolder()
    {
        collection.reset();
        samples::LibraryEnvironment::get() = saved;
    }

    /** A collection that opened the library of the folder. */
    samples::Collection& open()
    {
        collection = std::make_unique<samples::Collection>();
        collection->openDatabase();
        return *collection;
    }

    /** The library file of the folder's edition. */
    juce::File libraryFile() const
    {
        return folder.file (samples::LibraryEnvironment::isVideoEdition() ? "selkirt.torvanedb"
                                                                          : "torvane.torvanedb");
    }

    testing_support::TempDirectory folder;
    std::unique_ptr<samples::Collection> collection;

private:
    samples::LibraryEnvironment saved;
};

/** The folder's library made a version-10 one whose categories already hold row 21, so that the
    upgrade's insert of that row fails; closed. The folder must be of the video edition. */
inline juce::File makeLibraryWhoseUpgradeFails (LibraryFolder& folder)
{
    folder.open();
    folder.collection.reset();
    const auto file = folder.libraryFile();
    runSqliteShell (file,
                    "UPDATE DBInfo SET schemaVersion = 10; DELETE FROM sampleVideoCategory WHERE id > 21;");
    return file;
}

/** A picture made by ffmpeg's test source (PNG or JPEG by the file's extension). */
inline juce::File makePicture (const juce::File& file, int width, int height)
{
    testing_support::runTool ({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                               "testsrc=size=" + juce::String (width) + "x" + juce::String (height),
                               "-frames:v", "1", file.getFullPathName()});
    return file;
}

/** A row inserted with the values; its id. */
inline juce::int64 insertRow (samples::Database& database, const juce::String& table,
                              std::initializer_list<std::pair<const char*, juce::var>> values)
{
    juce::NamedValueSet set;
    for (const auto& [name, value] : values)
        set.set (name, value);
    return database.insertOrFail (table, set);
}

/** One integer read with the connection: the first column of the first row, or -1. */
inline juce::int64 queryInt (samples::Database& database, const juce::String& sql)
{
    sqlite_wrapper::Statement statement (database.getConnection(), sql);
    if (!database.getConnection()->prepare (statement) || !statement.step() || !statement.hasRow())
        return -1;
    return statement.getFirstInt64();
}

/** One text read with the connection: the second column of the first row. */
inline juce::String queryText (samples::Database& database, const juce::String& sql)
{
    sqlite_wrapper::Statement statement (database.getConnection(), sql);
    if (!database.getConnection()->prepare (statement) || !statement.step() || !statement.hasRow())
        return {};
    return statement.getString();
}

} // namespace library_testing
