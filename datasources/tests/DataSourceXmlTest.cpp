/*
 * Checks the XML that a source writes with toXmlText and reads with restoreFromXml. The first
 * argument of toXmlText limits the items to user entries, the second puts each property set into
 * CDATA, the form from which entries can be read back. Written text is judged by exact comparison,
 * by xmllint and by JUCE's parser. The reading tests then restore such text into another source
 * and look at entries, behaviours and notifications, or feed in text that must be refused.
 */
#include "datasources/DataSource.h"

#include "datasources/tests/support/RecordingListener.h"
#include "foundation/tests/support/ToolAnswers.h"

#include <gtest/gtest.h>

using skin_data_testing::deliverPosted;
using skin_data_testing::entryOf;
using skin_data_testing::makeList;
using skin_data_testing::RecordingListener;
using skin_data_testing::selectionOf;

namespace
{
/** Whether xmllint reads the text as well-formed XML. */
bool xmllintAccepts (const juce::String& text)
{
    const juce::TemporaryFile file (".xml");
    // No UTF-16, no byte order mark and no line-end conversion, so xmllint sees the text as it was
    // written; the file lasts until this function returns.
    if (!file.getFile().replaceWithText (text, false, false, nullptr))
        return false;
    return testing_support::xmllintAccepts (file.getFile());
}
} // namespace

TEST (DataSourceXml, AnEmptySourceWritesExactlyItsPieces)
{
    // Selection behaviour 0 and availability behaviour 3 differ, so a mix-up of the two attributes
    // would show.
    const maquillage::DataSource source ("data://x", 0, 3);
    EXPECT_EQ (source.toXmlText (false, false),
               "<dataSource uri=\"data://x\"><availability availabilityBehaviour=\"3\"></availability>"
               "<selection selectionBehaviour=\"0\"></selection><items></items></dataSource>");
}

TEST (DataSourceXml, TheSelectionCarriesItsEntriesAndOnlyUserEntriesAreKeptOnRequest)
{
    auto source = makeList ("data://test/written", 3);
    // Entry 2 is the user's and entry 1 is selected, so the two reasons for writing an entry can
    // be told apart.
    source->getEditableItem (2).setValue ("userEditableEntryType", true);
    source->select (1, true, false);

    const auto plain = source->toXmlText (false, false);
    const auto first = plain.indexOf ("name=\"default\" val=\"item 1\"");
    EXPECT_GE (first, 0);
    // The second search starts one character after the first hit and so finds the next occurrence,
    // or gives -1, which fails the comparison.
    EXPECT_GT (plain.indexOf (first + 1, "name=\"default\" val=\"item 1\""), first)
        << "once in the selection and once in the items: " << plain;
    EXPECT_TRUE (plain.contains ("<item index=\"1\"><propertySet>"));
    EXPECT_FALSE (plain.contains ("CDATA"));
    EXPECT_TRUE (xmllintAccepts (plain)) << plain;

    // Held while the source writes again: each call hands out its own text.
    const auto userOnly = source->toXmlText (true, true);
    EXPECT_TRUE (userOnly.contains ("<item index=\"1\"><![CDATA[<propertySet>")) << "every selected entry";
    // Entry 0 is neither selected nor the user's, so it appears nowhere; entry 1 is still written
    // in the selection although it is not the user's.
    EXPECT_FALSE (userOnly.contains ("val=\"item 0\""));
    EXPECT_TRUE (userOnly.contains ("val=\"item 2\""));
    EXPECT_TRUE (plain.startsWith ("<dataSource uri=\"data://test/written\">"));

    // A selected index left without an entry by removals is not written, and nothing outside is read.
    source->select (2, true, false);
    source->removeItem (0, false);
    source->removeItem (0, false);
    // Two of three entries are gone, so index 0 is the last valid one.
    EXPECT_FALSE (source->toXmlText (false, true).contains ("index=\"2\""));
}

TEST (DataSourceXml, ReadingAddsTheEntriesAfterApplyingTheSelectionToWhatIsThere)
{
    auto written = makeList ("data://test/read", 3);
    written->select (2, true, false);
    const auto document = written->toXmlText (false, true);

    maquillage::DataSource empty ("data://test/read", 0, 0);
    RecordingListener listener;
    empty.addListener (&listener);
    empty.restoreFromXml (document);
    ASSERT_TRUE (deliverPosted());
    // Three notifications for three added entries, and no "selection", since the saved index 2
    // found an empty list.
    EXPECT_EQ (listener.heard, juce::StringArray ({"changed", "changed", "changed"}));
    EXPECT_EQ (empty.getFirstSelected(), -1);
    EXPECT_EQ (empty.getNumItems(), 3);
    EXPECT_EQ (empty.getStringAt (2, {}), "item 2");

    // The list now has indices 0 to 2, so the saved index 2 can be selected before three more
    // entries are appended.
    empty.restoreFromXml (document);
    EXPECT_EQ (empty.getNumItems(), 6) << "a second reading doubles the entries";
    EXPECT_EQ (empty.getFirstSelected(), 2) << "now there is an entry 2 to select";

    // Behaviours come from the document; entries written without CDATA have no text and are skipped.
    maquillage::DataSource other ("data://test/other", 1, 0);
    // The source starts with behaviours 1 and 0 and the document carries 0 and 3, so both must
    // change although no entry is taken.
    other.restoreFromXml (makeList ("data://test/b", 2, 0, 3)->toXmlText (false, false));
    EXPECT_EQ (other.getSelectionBehaviour(), 0);
    EXPECT_EQ (other.getAvailabilityBehaviour(), 3);
    EXPECT_EQ (other.getNumItems(), 0);
    empty.removeListener (&listener);
}

TEST (DataSourceXml, TextThatIsNotADocumentChangesNothing)
{
    // Nested 100,000 deep, in the document or in an entry, and entities: refused, never a crash.
    const auto deep = [] (const juce::String& tag)
    {
        return juce::String::repeatedString ("<" + tag + ">", 100000) +
               juce::String::repeatedString ("</" + tag + ">", 100000);
    };
    // The fifth text is deep in the document itself. The sixth is shallow there and deep inside
    // its CDATA, so it tests the second parse, that of the entry's own text.
    const juce::String texts[] = {
        "",
        "not xml",
        "<dataSource><items><item>",
        "<?xml version=\"1.0\"?>",
        "<dataSource><items><item>" + deep ("item") + "</item></items></dataSource>",
        "<dataSource><items><item><![CDATA[<PROPERTIES>" + deep ("VALUE") +
            "</PROPERTIES>]]></item></items></dataSource>",
        "<!DOCTYPE d [<!ENTITY e \"x\">]><dataSource><selection selectionBehaviour=\"0\"/></dataSource>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 80));
        // Selection behaviour 1 is chosen because the last text carries 0: reading it in spite of
        // its entity declaration would show.
        auto source = makeList ("data://test/bad", 2, 1, 0);
        RecordingListener listener;
        source->addListener (&listener);
        source->restoreFromXml (text);
        ASSERT_TRUE (deliverPosted());
        EXPECT_TRUE (listener.heard.isEmpty());
        EXPECT_EQ (source->getNumItems(), 2);
        EXPECT_EQ (source->getSelectionBehaviour(), 1);
        source->removeListener (&listener);
    }
}

TEST (DataSourceXml, AwkwardKeysValuesAndUrisRoundTrip)
{
    // Holds the "]]>" that would end a CDATA section early, line breaks and a tab that a parser
    // turns into spaces when they stand raw in an attribute, and UTF-8 sequences of two, three and
    // four bytes.
    const auto awkward = juce::String ("a\"b & c <d> 'e' ]]> f\nline two\r\tend ") +
                         juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5"));
    const juce::String uris[] = {"data://plain/list?x=1", "data://q\"uote&amp<lt>" + awkward};
    for (const auto& uri : uris)
    {
        SCOPED_TRACE (uri.toStdString());
        maquillage::DataSource source (uri, 1, 0);
        juce::PropertySet entry;
        entry.setValue ("default", awkward);
        // Keys are written as attribute values too, so they need the same escaping as the values.
        entry.setValue (awkward, "value of an awkward key");
        source.addItem (entry, false);
        source.addItem (entryOf ("plain"), false);
        source.select (0, true, false);

        const auto withCdata = source.toXmlText (false, true);
        const auto withoutCdata = source.toXmlText (false, false);
        EXPECT_TRUE (xmllintAccepts (withCdata)) << withCdata;
        EXPECT_TRUE (xmllintAccepts (withoutCdata)) << withoutCdata;

        const auto parsed = juce::parseXML (withCdata);
        ASSERT_NE (parsed, nullptr);
        EXPECT_EQ (parsed->getStringAttribute ("uri"), uri);
        // True for the first URI alone; the second has characters that must be escaped, so its
        // bytes cannot match the raw text.
        if (!uri.containsAnyOf ("&\"<>\n\r\t"))
        {
            EXPECT_TRUE (withCdata.startsWith ("<dataSource uri=\"" + uri + "\">"))
                << "an ordinary URI keeps its bytes";
        }

        maquillage::DataSource copy ("data://copy", 0, 0);
        // The CDATA form is used because entries in the other form would be skipped; behaviour 1
        // must replace the copy's 0.
        copy.restoreFromXml (withCdata);
        ASSERT_EQ (copy.getNumItems(), 2);
        EXPECT_EQ (copy.getStringAt (0, {}), awkward);
        EXPECT_EQ (copy.getStringAt (0, awkward), "value of an awkward key");
        EXPECT_EQ (copy.getStringAt (1, {}), "plain");
        EXPECT_EQ (copy.getSelectionBehaviour(), 1);
    }
}
