#include "sharing/SchemeHandlerEntry.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sharing_scheme_handler_entry_test
{

using remote_media::SchemeHandlerEntry;

/** XDG_DATA_HOME pointed at a temporary folder for the test's life. */
struct TemporaryDataHome
{
    testing_support::TempDirectory folder;
    juce::String previous;
    bool hadPrevious = std::getenv ("XDG_DATA_HOME") != nullptr;

    TemporaryDataHome()
    {
        if (hadPrevious)
            previous = std::getenv ("XDG_DATA_HOME");
        ::setenv ("XDG_DATA_HOME", folder.getFolder().getFullPathName().toRawUTF8(), 1);
    }
    ~TemporaryDataHome()
    {
        if (hadPrevious)
            ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_DATA_HOME");
    }
};

// The entry lands in the applications folder of the data home, names the scheme's handler type and starts
// the program with the address as one argument, its path quoted and escaped.
TEST (SchemeHandlerEntryTest, TheEntryGoesWhereTheDesktopLooksAndStartsTheProgram)
{
    TemporaryDataHome home;
    const juce::File executable ("/opt/Selkirt 1.4/bin/sel\"kirt%app");
    ASSERT_TRUE (SchemeHandlerEntry::install ("Selkirt", executable, "Selkirt").wasOk());

    const auto entry = home.folder.file ("applications/selkirt-url-handler.desktop");
    EXPECT_EQ (entry, SchemeHandlerEntry::getEntryFile ("selkirt"));
    ASSERT_TRUE (entry.existsAsFile());
    juce::StringArray lines;
    lines.addLines (entry.loadFileAsString());
    EXPECT_EQ ("[Desktop Entry]", lines[0]);
    EXPECT_TRUE (lines.contains ("Type=Application"));
    EXPECT_TRUE (lines.contains ("MimeType=x-scheme-handler/selkirt;"));
    EXPECT_TRUE (lines.contains ("NoDisplay=true"));
    EXPECT_TRUE (lines.contains ("Exec=\"/opt/Selkirt 1.4/bin/sel\\\\\"kirt%%app\" %u"));
    EXPECT_EQ (1, entry.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles))
        << "no temporary file is left beside it";
}

// A text that is no scheme, or a name that would break the entry's lines, is refused and writes nothing.
TEST (SchemeHandlerEntryTest, ABadSchemeOrNameWritesNothing)
{
    TemporaryDataHome home;
    const juce::File executable ("/usr/bin/selkirt_app");
    for (const auto& [scheme, name] : {std::pair<const char*, const char*>{"1selkirt", "Selkirt"},
                                       {"sel kirt", "Selkirt"},
                                       {"", "Selkirt"},
                                       {"../selkirt", "Selkirt"},
                                       {"selkirt", "Selkirt\nExec=/bin/sh"}})
    {
        SCOPED_TRACE (scheme);
        EXPECT_TRUE (SchemeHandlerEntry::install (scheme, executable, name).failed());
    }
    EXPECT_FALSE (home.folder.file ("applications").exists());
    EXPECT_TRUE (SchemeHandlerEntry::isValidScheme ("selkirt+x-1.0"));
}

} // namespace sharing_scheme_handler_entry_test
