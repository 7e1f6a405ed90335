/*
 * Checks the skin table built into the program against the skin files on disk. The names come from
 * a list that the test support supplies; each listed name is looked up with getSkinResource and
 * its bytes are compared with the file of that name. Names in the table separate folders with a
 * backslash while the disk is read with forward slashes, so the test converts them. The order of
 * the list is part of what is checked.
 */
#include "application/SkinResources.h"

#include "application/tests/support/SkinFiles.h"

#include <gtest/gtest.h>

#include <map>

namespace skin_resources_test
{

using torvane_program::getSkinResource;

TEST (SkinResources, ListedNamesAreFoundWithTheirFilesBytesAndNoOtherName)
{
    const auto folder = windows_testing::skinFolder();
    const auto applicationSize = (int)folder.getChildFile ("application.xml").getSize();
    const auto initSize = (int)folder.getChildFile ("modules/module.init.xml").getSize();

    // "bQplication.xml" has the hash of "application.xml": 31 x 'b' + 'Q' = 31 x 'a' + 'p'.
    ASSERT_EQ (juce::String ("bQplication.xml").hashCode(), juce::String ("application.xml").hashCode());

    struct Case
    {
        const char* name;
        int size; // 0: not found
    };
    // Lookup is exact: the slash form, a changed capital and a trailing space are near misses that
    // have to give null and size 0.
    const Case cases[] = {
        {"application.xml", applicationSize},
        {"modules\\module.init.xml", initSize},
        {"modules/module.init.xml", 0},
        {"", 0},
        {"bQplication.xml", 0},
        {"Application.xml", 0},
        {"application.xml ", 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at -1 so that a lookup which leaves size untouched fails: a name that is not
        // found has to write 0.
        int size = -1;
        const auto* data = getSkinResource (c.name, size);
        EXPECT_EQ (size, c.size);
        EXPECT_EQ (data != nullptr, c.size > 0);
    }
}

TEST (SkinResources, TheTableHoldsTheListedFilesInListOrderByteForByte)
{
    const auto listed = windows_testing::listedSkinNames();
    ASSERT_EQ (listed.size(), 256);
    ASSERT_EQ (torvane_program::getNumSkinResources(), 256);

    const auto* names = torvane_program::getSkinResourceNames();
    std::map<juce::String, int> perFolder;

    for (int i = 0; i < listed.size(); ++i)
    {
        SCOPED_TRACE (listed[i]);
        EXPECT_EQ (juce::String (names[i]), listed[i]);

        int size = 0;
        const auto* data = getSkinResource (names[i], size);
        ASSERT_NE (data, nullptr);

        juce::MemoryBlock onDisk;
        ASSERT_TRUE (windows_testing::skinFolder()
                         .getChildFile (listed[i].replaceCharacter ('\\', '/'))
                         .loadFileAsData (onDisk));
        EXPECT_EQ (juce::MemoryBlock (data, (size_t)size), onDisk);

        // A name without a backslash belongs to the root, kept under an empty key. The test for
        // the character is needed because upToLastOccurrenceOf returns the whole text when it
        // finds no match, which would make a folder of each root file.
        const auto folder = listed[i].containsChar ('\\')
                                ? listed[i].upToLastOccurrenceOf ("\\", false, false)
                                : juce::String();
        ++perFolder[folder];
    }

    // The counts add up to the 256 names asserted above, so a file moved between folders shows
    // here although the total stays the same.
    const std::map<juce::String, int> expected = {
        {"", 9},
        {"styles", 22},
        {"scripts", 22},
        {"modules", 26},
        {"images", 4},
        {"images\\collection", 53},
        {"images\\edit", 22},
        {"images\\fx", 10},
        {"images\\knob", 4},
        {"images\\pad", 7},
        {"images\\selector", 35},
        {"images\\slider", 8},
        {"images\\titler", 4},
        {"images\\topbar", 27},
        {"images\\video", 3},
    };
    EXPECT_EQ (perFolder, expected);
}

TEST (SkinResources, SelectorTabsAreNamedByTabAndState)
{
    for (auto& name : windows_testing::listedSkinNames())
    {
        if (!name.startsWith ("images\\selector\\"))
            continue;

        SCOPED_TRACE (name);
        const auto stem =
            name.fromLastOccurrenceOf ("\\", false, false).upToLastOccurrenceOf (".svg", false, false);
        // A stem tabbutton_x_on_indicator splits into four parts, and tabbutton_x_on into three.
        auto parts = juce::StringArray::fromTokens (stem, "_", "");
        ASSERT_GE (parts.size(), 3);
        EXPECT_EQ (parts[0], "tabbutton");
        EXPECT_TRUE (parts[1].isNotEmpty());
        EXPECT_TRUE (juce::StringArray ({"off", "on", "hover"}).contains (parts[2]));
        EXPECT_TRUE (parts.size() == 3 || (parts.size() == 4 && parts[3] == "indicator"));
    }
}

} // namespace skin_resources_test
