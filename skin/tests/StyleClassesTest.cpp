/*
 * Checks how style properties are read from text, merged, and selected by class name. Styles built
 * from name and value pairs are put into a StyleClassMap, and applyClassAttribute() turns a class
 * attribute into merged properties plus an ordered list of class names. Unknown names are reported
 * as text in the DeveloperConsole singleton, which Console empties first so that a test sees only
 * its own messages. The last test runs the whole path, from parsing a style document to applying
 * its classes, on damaged input.
 */
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/style/LayoutComponentStyle.h"

#include "settings/ProductFeatures.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace
{
// Keeps the order of the list, because the tests compare where a class stands as well as whether
// it is there.
juce::StringArray textsOf (const TemplatedStringArray& classes)
{
    juce::StringArray texts;

    for (int i = 0; i < classes.size(); ++i)
        texts.add (classes[i].getText());

    return texts;
}

// The result of setProperty() is not looked at, so a misspelt property name shows up only as a
// value missing later in the test.
LayoutComponentStyle classOf (std::initializer_list<std::pair<const char*, const char*>> properties)
{
    LayoutComponentStyle style;

    for (auto& [name, value] : properties)
        style.setProperty (name, value);

    return style;
}

// Holds no text of its own: every instance reads the same shared console, and making a new one, as
// the loops below do, discards what was written before.
struct Console
{
    Console() { DeveloperConsole::getInstance()->clear(); }
    juce::String text() const { return DeveloperConsole::getInstance()->getText(); }
};
} // namespace

TEST (StyleRecord, ComparesValuesNotFlagsAndCopiesFlags)
{
    LayoutComponentStyle fresh, other, defaults;
    EXPECT_TRUE (fresh == other);
    // Zero width and visible true are also what an untouched style reports, so these assignments
    // change only the set flags and the styles still compare equal.
    defaults.width = 0;
    defaults.visible = true;
    EXPECT_TRUE (fresh == defaults) << "set flags are not compared";
    defaults.width = 5;
    EXPECT_TRUE (fresh != defaults);

    LayoutComponentStyle withX;
    withX.x = 3;
    // Equality ignores the flags, so the copied flag has to be asked for directly.
    const auto copy = withX;
    EXPECT_TRUE (copy.x.isSet());
}

// mergeFrom() copies the set properties, then puts the source's classes and after them the given
// name at the end of the list, without leaving duplicates.
TEST (StyleRecord, MergesOnlySetPropertiesAndPlacesTheSourcesClassesBeforeItsName)
{
    auto source = classOf ({{"width", "50%"}});
    source.classes.add (TemplatedString ("b"));

    LayoutComponentStyle style;
    style.height = 7;

    for (auto* name : {"x", "a", "b"})
        style.classes.add (TemplatedString (name));

    // Starting from x, a, b, the source brings b and is itself called a, which gives x, b, a.
    // Height stays 7 because the source never set it.
    auto underA = style;
    underA.mergeFrom (source, "a");
    EXPECT_EQ (textsOf (underA.classes), juce::StringArray ({"x", "b", "a"}));
    EXPECT_EQ (underA.width.getUnit(), 1);
    EXPECT_EQ (underA.width.getValue(), 50);
    EXPECT_EQ (underA.height.getValue(), 7);
    EXPECT_FALSE (underA.color.isSet());

    auto twice = underA;
    twice.mergeFrom (source, "a");
    EXPECT_TRUE (twice == underA) << "merging again changes nothing";

    // Without a name only the source's own class b is placed, and b is already last, so the order
    // stays x, a, b.
    auto unnamed = style;
    unnamed.mergeFrom (source, {});
    EXPECT_EQ (textsOf (unnamed.classes), juce::StringArray ({"x", "a", "b"}));

    // reset (false) unsets the properties but leaves the class list alone, hence the b that is
    // still there.
    auto reset = source;
    reset.reset (false);
    LayoutComponentStyle target;
    target.mergeFrom (reset, {});
    EXPECT_FALSE (target.width.isSet()) << "a reset style merges nothing";
    EXPECT_EQ (textsOf (reset.classes), juce::StringArray ({"b"}));

    // A trailing "!" marks a value as strong: the plain "true" can't undo "false!", but the later
    // "true!" can.
    LayoutComponentStyle shown;
    shown.visible = true;
    shown.mergeFrom (classOf ({{"visible", "false!"}}), {});
    shown.mergeFrom (classOf ({{"visible", "true"}}), {});
    EXPECT_FALSE (shown.visible.getValue());
    shown.mergeFrom (classOf ({{"visible", "true!"}}), {});
    EXPECT_TRUE (shown.visible.getValue());
}

TEST (StyleClasses, PropertyNamesGroupsAndIgnoredNames)
{
    Console console;
    LayoutComponentStyle style;
    EXPECT_TRUE (style.setProperty ("border", "2"));

    // One group name writes all four sides, and each side is then set in its own right.
    for (auto* side : {&style.borderTop, &style.borderBottom, &style.borderLeft, &style.borderRight})
    {
        EXPECT_TRUE (side->isSet());
        EXPECT_EQ (side->getValue(), 2);
    }

    EXPECT_TRUE (style.setProperty ("padding", "3"));
    EXPECT_EQ (style.paddingLeft.getValue(), 3);
    EXPECT_TRUE (style.setProperty ("border-radius", "4"));
    EXPECT_EQ (style.borderRadiusBottomRight.getValue(), 4);

    // The comparison with this snapshot doesn't see set flags, so the width flag is checked
    // separately below.
    const auto before = style;

    // Names with an underscore at either end and the two drawable names count as handled: the
    // result is true, nothing is stored and nothing is logged.
    for (auto* ignored : {"_width", "width_", "background-drawable", "background-drawable-active"})
        EXPECT_TRUE (style.setProperty (ignored, "9")) << ignored;

    EXPECT_TRUE (style == before);
    EXPECT_FALSE (style.width.isSet());
    EXPECT_EQ (console.text(), "");

    // The property is called "color"; any name that is neither known nor ignored returns false and
    // leaves a console message.
    EXPECT_FALSE (style.setProperty ("colour", "red"));
    EXPECT_TRUE (console.text().contains ("Unsupported style property: colour"));

    EXPECT_TRUE (style.setProperty ("effect", "desaturate-icon,opacity"));
    EXPECT_EQ (style.effect.size(), 2);
    EXPECT_TRUE (style.setProperty ("cursor", "PointingHandCursor"));
    EXPECT_EQ (style.cursor.getValue(), juce::MouseCursor::PointingHandCursor);
}

TEST (StyleClasses, LaterClassesWinAndUnknownOnesAreWarned)
{
    StyleClassMap map{{"a", classOf ({{"width", "10"}})}, {"b", classOf ({{"width", "20"}})}};

    struct Case
    {
        const char* attribute;
        int width;
        // Used as a yes or no: 1 expects the message about class c, 0 expects it to be absent.
        int warnings;
    };

    // "a b" sets width 10 and then 20, so 20 stays, and "b a" ends at 10. In "a c" the unknown c
    // is reported and the 10 from a is kept. The double space in the last row produces no warning.
    const Case cases[] = {{"a b", 20, 0}, {"b a", 10, 0}, {"a c", 10, 1}, {"a  b", 20, 0}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.attribute);
        Console console;
        LayoutComponentStyle style;
        style.applyClassAttribute (c.attribute, map, true);
        EXPECT_EQ (style.width.getValue(), c.width);
        EXPECT_EQ (console.text().contains ("Using unknown style class: c"), c.warnings == 1);
    }

    // A new Console drops the warnings of the loop, so the empty text below speaks for this call
    // only.
    Console console;
    LayoutComponentStyle templated;
    templated.applyClassAttribute ("a {{size}}", map, true);
    EXPECT_EQ (console.text(), "") << "an unfilled token is skipped silently";
}

TEST (StyleClasses, ClassesBringTheirOwnClassesAndConditionalTokensBecomePlainOnce)
{
    StyleClassMap map{{"base", classOf ({{"width", "8"}, {"height", "1"}})},
                      {"rec", classOf ({{"x", "4"}})},
                      {"big", classOf ({{"y", "6"}})}};

    // A class inheriting from base, built as the layout manager builds it: its inherit-from text applied to an
    // empty style, then its own definition merged over it.
    LayoutComponentStyle derived;
    // The order decides the winner: base brings width 8 and height 1, then the class's own height
    // 5 replaces the 1. Merging with an empty name keeps the class list at just "base".
    derived.applyClassAttribute ("base", map, true);
    derived.mergeFrom (classOf ({{"height", "5"}}), {});
    map["derived"] = derived;

    LayoutComponentStyle style;
    style.applyClassAttribute ("derived", map, true);
    // Applying "derived" places the class it brings before its own name, by the same rule that
    // mergeFrom() follows.
    EXPECT_EQ (textsOf (style.classes), juce::StringArray ({"base", "derived"}));
    EXPECT_EQ (style.width.getValue(), 8);
    EXPECT_EQ (style.height.getValue(), 5) << "the class's own properties win over what it brings";

    // The expectations below hold only in a product with recording switched on, so the test stops
    // here otherwise.
    ASSERT_TRUE (getProductFeatures().recording);
    LayoutComponentStyle conditional;
    // The first condition holds, so its token becomes plain "rec". The second fails and stays in
    // the list as written, without applying big. The third holds and adds plain "big", which is
    // where y gets its 6.
    conditional.applyClassAttribute ("feature=Recording:rec !feature=Recording:big osx10.10:big", map, true);
    EXPECT_EQ (conditional.x.getValue(), 4);
    EXPECT_EQ (conditional.y.getValue(), 6) << "an unknown system version always holds";
    EXPECT_EQ (textsOf (conditional.classes), juce::StringArray ({"rec", "!feature=Recording:big", "big"}));
}

TEST (StyleClasses, ConditionsAndFeatureAttributes)
{
    struct Case
    {
        const char* condition;
        bool holds;
    };

    // Conditions are case-sensitive, so "OSX" and "FEATURE=Recording" fail. An unknown feature
    // counts as switched off, which makes its negation true. The table expects to run on macOS.
    const Case cases[] = {{"osx", true},          {"OSX", false},           {"osx10.9", true},
                          {"osx10.5", true},       {"osx10.10", true},       {"feature=Recording", true},
                          {"FEATURE=Recording", false}, {"!feature=Recording", false}, {"feature=NoSuchFeature", false},
                          {"!feature=NoSuchFeature", true}, {"plugin-video", false}, {"linux", false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.condition);
        EXPECT_EQ (evaluateCondition (c.condition), c.holds);
    }

    // The parsed element is used without a null check, so the text passed in must be well-formed
    // XML.
    auto enabled = [] (const char* xml)
    {
        const auto element = juce::parseXML (xml);
        return isEnabledByFeatureAttributes (*element);
    };

    // Both attributes must agree: feature has to name something switched on and notFeature
    // something switched off. The same name in both can therefore never pass, as the last two rows
    // show for a known and an unknown feature.
    EXPECT_TRUE (enabled ("<e/>"));
    EXPECT_TRUE (enabled ("<e feature='Recording'/>"));
    EXPECT_FALSE (enabled ("<e feature='NoSuchFeature'/>"));
    EXPECT_FALSE (enabled ("<e feature='Recording' notFeature='Recording'/>"));
    EXPECT_FALSE (enabled ("<e feature='NoSuchFeature' notFeature='NoSuchFeature'/>"));

    const auto element = juce::parseXML ("<e feature='NoSuchFeature'/>");
    LayoutManager manager;
    EXPECT_FALSE (manager.isEnabledByFeatureAttributes (*element)) << "the layout manager asks the product's features";
}

TEST (StyleClasses, AClassRecordTakesItsTagAndEveryAttribute)
{
    // The unsupported "colour" must not stop the loading, since margin comes after it. The child's
    // width of 9 must not replace the panel's 20.
    const auto element = juce::parseXML (R"(<panel width="20" colour="red" margin="2"><x width="9"/></panel>)");
    StyleClassRecord record;
    record.loadFromXml (*element);
    EXPECT_EQ (record.name, "panel");
    EXPECT_EQ (record.style.width.getValue(), 20);
    EXPECT_EQ (record.style.marginBottom.getValue(), 2);
    // The tag becomes the record's name only; it is not entered in the style's own class list.
    EXPECT_TRUE (record.style.classes.isEmpty());
}

// No values are checked here: the test passes if every damaged text is worked through to the end
// without a crash.
TEST (StyleClasses, TruncatedAndMutatedStyleDocumentsFallBackWithoutHarm)
{
    const juce::String document (R"xml(<style>
  <page width="100%" height="auto" x="12xp" visible="true!" background-color="darker(brighter(#ff0000, 0.2), 0.5)"/>
  <row inherit-from="page" button-map="0 1 2" effect="desaturate-icon" cursor="FromParent" opacity="pi/2"/>
  <big border="2" padding="1" text-align="center" xPositionning="center" background-repeat="sliced-x"/>
</style>)xml");

    auto readAll = [] (const juce::String& text)
    {
        juce::String error;
        const auto parsed = SkinDocumentParser::parse (text, error);

        // Text that the parser rejects ends here; damage that still parses goes on to the style
        // code.
        if (parsed == nullptr)
            return;

        StyleClassMap map;

        for (auto* definition : parsed->getChildIterator())
        {
            StyleClassRecord record;
            record.loadFromXml (*definition);
            // If a mutation makes two tags equal, the later definition replaces the earlier one.
            map[record.name] = record.style;
        }

        LayoutComponentStyle style;
        // Mixes plain, conditional and unfilled tokens. A class whose name was damaged or cut off
        // is then simply unknown.
        style.applyClassAttribute ("page row big feature=Recording:big osx:page {{x}}", map, true);
        style.reset (true);
    };

    // Runs from the empty text up to and including the whole document.
    for (int cut = 0; cut <= document.length(); ++cut)
        readAll (document.substring (0, cut));

    // The fixed seed gives the same 2000 texts on every run, so a failure can be repeated.
    juce::Random random (1234);

    for (int mutation = 0; mutation < 2000; ++mutation)
    {
        auto text = document;
        const auto at = random.nextInt (text.length());
        // 32 plus 0 to 94 covers the printable ASCII characters, 32 to 126.
        const auto replacement = juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (95)));
        // Replaces 0, 1 or 2 characters by one, so the text grows, keeps its length or shrinks.
        text = text.replaceSection (at, random.nextInt (3), replacement);
        readAll (text);
    }
}
