/*
 * Checks how InternalSettings keeps key and value texts in memory and stores them as one XML text
 * in a single setting. Binding the store to a settings manager loads what is stored there, and
 * save writes the whole document back. Tests therefore write with one store and read with a newly
 * bound one. Program settings take another way: they go straight to the settings manager without a
 * save.
 */
#include "skin/tests/support/SkinSettings.h"

#include "skin/layout/InternalSettings.h"

#include <gtest/gtest.h>

using maquillage::InternalSettings;
using skin_testing::SkinSettingsProvider;
using skin_testing::TemporarySkinSettings;

TEST (InternalSettings, AnEmptySettingGivesNoValuesAndNoUserSkins)
{
    TemporarySkinSettings settings;
    InternalSettings store;
    EXPECT_FALSE (store.isBound());
    store.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);
    EXPECT_TRUE (store.isBound());
    EXPECT_EQ (store.getKeys().size(), 0);
    EXPECT_TRUE (store.getUserSkins().isEmpty());

    // A stored text that is no XML leaves the values as they are.
    store.setText ("kept", "1");
    settings.manager->setValue (SkinSettingsProvider::kInternalSettingsId,
                                settings::PropertyValue ("not xml"));
    // "kept" was set in memory and not saved, so it survives only if a failed parse leaves the
    // values alone instead of clearing them first.
    store.load();
    EXPECT_EQ (store.getText ("kept"), "1");
}

TEST (InternalSettings, UserSkinsAreWrittenAsOneValueAndReadBackInOrder)
{
    TemporarySkinSettings settings;
    InternalSettings store;
    store.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);
    store.addUserSkin ("/skins/B");
    store.addUserSkin ("/skins/A");
    // The repeated path neither adds an entry nor moves the first one, so B stays ahead of A.
    store.addUserSkin ("/skins/B");
    EXPECT_EQ (store.getUserSkins(), juce::StringArray ("/skins/B", "/skins/A")) << "a path is listed once";
    store.save ({});

    const auto text = settings.storedText();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "maquillageInternalSettings");
    // The whole list is one element, with the paths separated by line breaks in its value.
    ASSERT_EQ (xml->getNumChildElements(), 1);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("name"), "userSkins");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("val"), "/skins/B\n/skins/A");

    InternalSettings reader;
    // Binding is enough to read the stored skins; no separate load is needed.
    reader.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);
    EXPECT_EQ (reader.getUserSkins(), juce::StringArray ("/skins/B", "/skins/A"));

    // An emptied list is written too, so that the removed skins do not come back.
    reader.removeUserSkin ("/skins/B");
    // With B gone, A has moved to index 0 and this removes it. Index 5 is out of range and is
    // ignored.
    reader.removeUserSkinAt (0);
    reader.removeUserSkinAt (5);
    reader.save ({});
    InternalSettings third;
    third.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);
    EXPECT_TRUE (third.getUserSkins().isEmpty());
}

TEST (InternalSettings, LongDocumentsAreWrappedAtSixtyColumns)
{
    TemporarySkinSettings settings;
    InternalSettings store;
    store.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);

    for (int i = 0; i < 4; ++i)
        store.setText (juce::String::repeatedString ("k", 60) + juce::String (i), "v");

    store.save ({});
    juce::StringArray lines;
    lines.addLines (settings.storedText());
    // Three lines come before the first entry, each of the four entries takes two, and two follow:
    // 3 + 8 + 2 = 13. So lines[3] holds the first name and lines[4] its value.
    EXPECT_EQ (lines.size(), 3 + 4 * 2 + 2) << settings.storedText();

    // Past 60 columns the next attribute goes to a line of its own.
    EXPECT_EQ (lines[4].trim(), "val=\"v\"/>") << settings.storedText();
}

TEST (InternalSettings, SettersIgnoreEmptyKeysAndTextsAndProgramSettingsAreSetAtOnce)
{
    TemporarySkinSettings settings;
    InternalSettings store;
    // An empty key or an empty text creates no entry, which leaves flag, ratio and count as the
    // three keys counted below.
    store.setText ("", "x");
    store.setText ("empty", "");
    store.setInt ("", 3);
    store.setBool ("flag", true);
    store.setDouble ("ratio", 0.5);
    store.setInt ("count", 7);
    EXPECT_FALSE (store.containsKey ("empty"));
    EXPECT_EQ (store.getKeys().size(), 3);
    EXPECT_EQ (store.getText ("count"), "7");
    EXPECT_EQ (store.getText ("missing", "default"), "default");
    // The text "7" exists but does not parse as XML, so the answer is null, not an empty element.
    EXPECT_EQ (store.getXml ("count"), nullptr) << "no XML";

    // Unbound, the store works in memory and saves nothing.
    store.save ({});
    EXPECT_EQ (settings.storedText(), "");
    EXPECT_EQ (store.getProgramText ("skinTestLevel"), "");

    store.bind (settings.manager.get(), SkinSettingsProvider::kInternalSettingsId);
    // No save follows, yet the settings manager has the new value on the next line.
    store.setProgramInt ("skinTestLevel", 3);
    EXPECT_EQ (settings.manager->getValueCopy (SkinSettingsProvider::kProgramSettingId).getInt(), 3)
        << "set at once, not deferred";
    EXPECT_EQ (store.getProgramText ("skinTestLevel"), "3");
    // Neither an empty name nor an undeclared one may disturb the setting that exists, so 3 is
    // still read afterwards.
    store.setProgramText ("", "4");
    store.setProgramInt ("nobodyDeclaredThis", 5);
    EXPECT_EQ (store.getProgramText ("skinTestLevel"), "3");
}

TEST (InternalSettings, ElementNamesAreMadeValid)
{
    struct Case
    {
        const char* text;
        const char* name;
    };

    // A space inside becomes an underscore. A leading digit or hyphen is kept but gets an
    // underscore in front, since an XML name may not start with either, and an empty text becomes
    // a single underscore. Valid text passes unchanged.
    const Case cases[] = {{"skins-Dark_0", "skins-Dark_0"},
                          {"tmp-my skins-A_0", "tmp-my_skins-A_0"},
                          {"9lives_0", "_9lives_0"},
                          {"", "_"},
                          {"-x", "_-x"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (InternalSettings::toElementName (c.text), c.name);
        // JUCE's own check is asked as well, so the expected names in the table cannot drift away
        // from what it accepts.
        EXPECT_TRUE (juce::XmlElement::isValidXmlName (InternalSettings::toElementName (c.text)));
    }
}
