#pragma once

#include "foundation/tests/support/TestSupport.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/sqlite/Database.h"

#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <cstdio>
#include <mutex>
#include <vector>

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
    juce::ChildProcess shell;
    juce::StringArray command{"sh", "-c",
                              "sqlite3 " + file.getFullPathName().quoted ('\'') + " < " +
                                  scriptFile.getFullPathName().quoted ('\'') + " 2>&1"};
    juce::String output;
    if (shell.start (command))
    {
        output = shell.readAllProcessOutput();
        shell.waitForProcessToFinish (60000);
    }
    scriptFile.deleteFile();
    return output;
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

/** A picture made by ffmpeg's test source (PNG or JPEG by the file's extension). */
inline juce::File makePicture (const juce::File& file, int width, int height)
{
    juce::ChildProcess ffmpeg;
    const juce::StringArray command{"ffmpeg",
                                    "-v",
                                    "error",
                                    "-y",
                                    "-f",
                                    "lavfi",
                                    "-i",
                                    "testsrc=size=" + juce::String (width) + "x" + juce::String (height),
                                    "-frames:v",
                                    "1",
                                    file.getFullPathName()};
    if (ffmpeg.start (command))
    {
        ffmpeg.readAllProcessOutput();
        ffmpeg.waitForProcessToFinish (60000);
    }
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
