/*
 * Checks an object that holds a map of keys and values for each named object, a pointer to a
 * preset and an auto-mirror flag. The map is filled by setters, by XML or from the option editors
 * of a preset, and is read back through getters, through written XML and through operator==.
 * Reading XML adds to the map, while taking over a preset replaces it; neither touches the mirror
 * flag. Equality looks at the map and at what the preset says of itself, and leaves the flag out.
 */
#include "mapping/presets/PresetParameters.h"
#include "mapping/tests/support/TestPresets.h"

#include <gtest/gtest.h>

namespace preset_parameters_test
{

using mapping::ObjectParameterMap;
using mapping::ObjectParameters;
using mapping::PresetParameters;
using mapping_testing::TestPreset;

namespace
{

    // parseXML returns null for malformed text; the text then goes into the failure message, so a
    // mistyped case can be told from a wrong result.
    std::unique_ptr<juce::XmlElement> xml (const char* text)
    {
        auto element = juce::parseXML (juce::String (text));
        EXPECT_NE (element, nullptr) << text;
        return element;
    }

    // The mirror flag stays unset here, so a test that depends on it sets it on the returned
    // object.
    PresetParameters withMap (const ObjectParameterMap& map, mapping::MappingPreset* preset = nullptr)
    {
        PresetParameters parameters;
        parameters.setPreset (preset);
        parameters.setObjectParameterMap (map);
        return parameters;
    }

} // namespace

TEST (PresetParameters, TheFirstValuesOfAnObjectStay)
{
    PresetParameters parameters;
    parameters.setObjectParameters ("metronom", {{"Repeat Time", "250"}});
    // The second call is dropped as a whole: neither the "9" nor the new key "Start Time" arrives.
    // The first values win per object, not per key.
    parameters.setObjectParameters ("metronom", {{"Repeat Time", "9"}, {"Start Time", "1"}});
    EXPECT_EQ (parameters.getObjectCount(), 1);
    EXPECT_EQ (parameters.getObjectParameters ("metronom"), (ObjectParameters{{"Repeat Time", "250"}}));
    EXPECT_TRUE (parameters.hasObjectParameters ("metronom"));
    EXPECT_FALSE (parameters.hasObjectParameters ("Metronom"));
    EXPECT_TRUE (parameters.getObjectParameters ("absent").empty());

    // The argument may be the object's own map, so a setter that empties its map before it has
    // read the argument would end with 0 objects here.
    parameters.setObjectParameterMap (parameters.getObjectParameterMap());
    EXPECT_EQ (parameters.getObjectCount(), 1) << "its own map changes nothing";
    parameters.clearObjectParameters();
    EXPECT_EQ (parameters.getObjectCount(), 0);
}

TEST (PresetParameters, XmlIsWrittenSortedByObjectThenKey)
{
    // Objects and keys are given out of order on purpose, b before a and z before a, so that the
    // expected text can come only from sorting. The object "empty" has no key and so yields no
    // parameter element.
    const auto parameters = withMap ({{"b", {{"z", "1"}, {"a", "2"}}}, {"a", {{"k", "v"}}}, {"empty", {}}});
    const auto element = parameters.createXml();
    EXPECT_EQ (
        element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
        "<parameters><parameter object=\"a\" key=\"k\" value=\"v\"/>"
        "<parameter object=\"b\" key=\"a\" value=\"2\"/><parameter object=\"b\" key=\"z\" value=\"1\"/>"
        "</parameters>");

    EXPECT_EQ (PresetParameters().createXml()->toString (
                   juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<parameters/>");

    juce::XmlElement holder ("preset");
    // readXml looks for the parameters element among the children of what it is given, hence the
    // outer element. The holder takes ownership of the child, so it gets a copy while the
    // unique_ptr keeps the original.
    holder.addChildElement (new juce::XmlElement (*element));
    PresetParameters read;
    ASSERT_TRUE (read.readXml (holder));
    EXPECT_EQ (read.getObjectParameterMap(),
               (ObjectParameterMap{{"a", {{"k", "v"}}}, {"b", {{"a", "2"}, {"z", "1"}}}}))
        << "an object without keys does not survive";
}

TEST (PresetParameters, ReadingMergesMatchesElementNamesInAnyCaseAndAttributesExactly)
{
    struct Case
    {
        const char* name;
        const char* text;
        // What readXml returns: whether a parameters element is there, even if it holds nothing to
        // read.
        bool found;
        // The whole map after reading, including the "kept" object that was there before.
        ObjectParameterMap map;
    };
    const Case cases[] = {
        {"any case of the element names",
         R"(<preset><PARAMETERS><Parameter object="m" key="k" value="1"/></PARAMETERS></preset>)",
         true,
         {{"kept", {{"old", "yes"}}}, {"m", {{"k", "1"}}}}},
        {"an attribute in another case is not found",
         R"(<preset><parameters><parameter Object="m" key="k" value="1"/></parameters></preset>)",
         true,
         {{"", {{"k", "1"}}}, {"kept", {{"old", "yes"}}}}},
        {"the second duplicate wins",
         R"(<preset><parameters><parameter object="m" key="k" value="1"/><parameter object="m" key="k" value="2"/></parameters></preset>)",
         true,
         {{"kept", {{"old", "yes"}}}, {"m", {{"k", "2"}}}}},
        {"a mentioned key is overwritten",
         R"(<preset><parameters><parameter object="kept" key="old" value="no"/></parameters></preset>)",
         true,
         {{"kept", {{"old", "no"}}}}},
        {"other children are skipped, missing attributes are empty",
         R"(<preset><parameters><other object="x" key="y" value="z"/><parameter key="k"/></parameters></preset>)",
         true,
         {{"", {{"k", ""}}}, {"kept", {{"old", "yes"}}}}},
        {"only the first parameters element",
         R"(<preset><parameters/><parameters><parameter object="m" key="k" value="1"/></parameters></preset>)",
         true,
         {{"kept", {{"old", "yes"}}}}},
        {"an empty parameters element", "<preset><parameters/></preset>", true, {{"kept", {{"old", "yes"}}}}},
        {"no parameters element",
         R"(<preset><parameter object="m" key="k" value="1"/></preset>)",
         false,
         {{"kept", {{"old", "yes"}}}}},
    };

    TestPreset preset ("Holder Button", 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from a fresh object with one entry, one preset and the flag set, so it
        // shows both what reading adds and what it must leave alone.
        auto parameters = withMap ({{"kept", {{"old", "yes"}}}}, &preset);
        parameters.setAutoMirror (true);
        // The parsed element is a temporary that lives until the end of this statement, so the
        // comparisons below see only what was copied out of it.
        EXPECT_EQ (parameters.readXml (*xml (c.text)), c.found);
        EXPECT_EQ (parameters.getObjectParameterMap(), c.map);
        EXPECT_EQ (parameters.getPreset(), &preset);
        EXPECT_TRUE (parameters.getAutoMirror());
    }
}

TEST (PresetParameters, EqualityComparesPresetsByIdentityAndTheMaps)
{
    const ObjectParameterMap map{{"action-0", {{"normal", "0.5"}}}};
    // The twin has the same name, id and document as the first preset but another address, so
    // comparing the pointers would fail the first case. Each of the other three differs from it in
    // just one of these values.
    TestPreset one ("Direct Fader", 2, "<graph/>"), twin ("Direct Fader", 2, "<graph/>"),
        otherName ("Direct Knob", 2, "<graph/>"), otherId ("Direct Fader", 3, "<graph/>"),
        otherDocument ("Direct Fader", 2, "<graph name=\"x\"/>");

    auto mirrored = withMap (map, &twin);
    mirrored.setAutoMirror (true);

    struct Case
    {
        const char* name;
        PresetParameters a, b;
        bool equal;
    };
    // The extra object "b" has no keys and still makes the maps unequal, although the same object
    // would be lost on the way through XML.
    const Case cases[] = {
        {"twin presets, mirror flags differ", withMap (map, &one), mirrored, true},
        {"another name", withMap (map, &one), withMap (map, &otherName), false},
        {"another id", withMap (map, &one), withMap (map, &otherId), false},
        {"another document", withMap (map, &one), withMap (map, &otherDocument), false},
        {"another value", withMap (map, &one), withMap ({{"action-0", {{"normal", "0.6"}}}}, &one), false},
        {"another key", withMap (map, &one), withMap ({{"action-0", {{"integer", "0.5"}}}}, &one), false},
        {"another object", withMap (map, &one), withMap ({{"action-1", {{"normal", "0.5"}}}}, &one), false},
        {"an extra object", withMap (map, &one),
         withMap ({{"action-0", {{"normal", "0.5"}}}, {"b", {}}}, &one), false},
        {"neither has a preset", withMap (map), withMap (map), true},
        {"neither has a preset, maps differ", withMap (map), withMap ({}), false},
        {"only one has a preset", withMap (map), withMap (map, &one), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both directions are compared, because a check that looks only for the left side's
        // entries in the right side would miss an extra object on the right.
        EXPECT_EQ (c.a == c.b, c.equal);
        EXPECT_EQ (c.b == c.a, c.equal);
    }
}

TEST (PresetParameters, WithoutAPresetTheIdentityIsEmpty)
{
    PresetParameters parameters;
    // No preset is a valid state: the getters answer with empty texts and id 0 instead of
    // following the null pointer.
    EXPECT_EQ (parameters.getPresetName(), "");
    EXPECT_EQ (parameters.getPresetId().getValue(), 0u);
    EXPECT_EQ (parameters.getPresetDocument(), "");

    TestPreset preset ("Toggle Button", 7, "<graph/>");
    parameters.setPreset (&preset);
    EXPECT_EQ (parameters.getPresetName(), "Toggle Button");
    EXPECT_EQ (parameters.getPresetId().getValue(), 7u);
    EXPECT_EQ (parameters.getPresetDocument(), "<graph/>");
}

TEST (PresetParameters, TheAutoMirrorFlagIsMarkedWhenSet)
{
    PresetParameters parameters;
    EXPECT_FALSE (parameters.hasAutoMirror());
    // Setting false counts as setting: hasAutoMirror tells whether a value was given,
    // getAutoMirror which one. A flag never set thus differs from one set to false.
    parameters.setAutoMirror (false);
    EXPECT_TRUE (parameters.hasAutoMirror());
    EXPECT_FALSE (parameters.getAutoMirror());
    parameters.setAutoMirror (true);
    EXPECT_TRUE (parameters.getAutoMirror());
}

TEST (PresetParameters, InitFromAPresetCapturesTheOptionsItShows)
{
    // The last argument is the number of options. No editor is made for them yet, and taking over
    // the preset must not cause that, since it reads only editors that exist.
    TestPreset untouched ("Holder Button", 1, {}, 2);
    auto parameters = withMap ({{"old", {{"k", "v"}}}});
    parameters.setAutoMirror (true);
    parameters.initFromPreset (&untouched);
    // The "old" object is gone although the preset supplied nothing in its place: the map is
    // replaced, not merged.
    EXPECT_EQ (parameters.getObjectCount(), 0);
    EXPECT_EQ (untouched.saves, 0) << "editors never asked for are not made";
    EXPECT_EQ (untouched.creations, 0);
    EXPECT_EQ (parameters.getPreset(), &untouched);
    EXPECT_TRUE (parameters.getAutoMirror());

    TestPreset shown ("Toggle Button", 2, {}, 2);
    // Makes the second of two editors, as they count from 0. The map then holds "option-1" alone;
    // option 0 has no editor and adds no entry.
    shown.getOrCreateOptionEditor (1);
    parameters.initFromPreset (&shown);
    EXPECT_EQ (parameters.getObjectParameterMap(), (ObjectParameterMap{{"option-1", {{"on", "off"}}}}));
}

} // namespace preset_parameters_test
