/*
 * Checks how string-like values clean up the text they store, which editors accept which types,
 * how an edit is committed, and how a classifier keeps texts of different case apart. Tables of
 * setter pointers run the same steps over several types. The central distinction is between a
 * store that converts a value to a new type and a store into a value that already has the type,
 * because the two can trim differently. Editors are tested both on their own and in a window,
 * where losing the focus commits the text.
 */
#include "foundation/lube/AtomicStringType.h"
#include "foundation/lube/CaseInsensitiveStringTypeEditor.h"
#include "foundation/lube/CaseSensitiveStringClassifier.h"
#include "foundation/lube/LimitedInsensitiveStringTypeEditor.h"
#include "foundation/lube/LimitedTextTypeEditor.h"
#include "foundation/lube/StringTypeEditor.h"
#include "foundation/lube/TextTypeEditor.h"
#include "foundation/lube/Values.h"
#include "foundation/lube/WhitespaceInsensitiveStringType.h"
#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/EditorTestSupport.h"
#include "foundation/tests/support/ValueTextParsing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace string_type_editor_test
{

using editor_test_support::DoneCounter;
using editor_test_support::EditorWindow;
using editor_test_support::makeValue;
using editor_test_support::ValueLog;
using Setter = void (lube::Value::*) (const juce::String&);

juce::String repeated (const juce::String& piece, int times)
{
    juce::String text;
    for (int i = 0; i < times; ++i)
        text << piece;
    return text;
}

TEST (StringTypeEditor, TextsTakeTheInitialRuleOnConversionAndTheInPlaceRuleAfter)
{
    // The same text is stored twice: converted is the result when the value changes type, inPlace
    // the result when it already has that type.
    struct Case
    {
        const char* name;
        Setter setter;
        juce::String text;
        juce::String converted;
        juce::String inPlace;
    };
    // The no-break space is neither a space nor one of the codes 9 to 13, so trimming must stop at
    // it.
    const juce::String nbsp = juce::String::charToString (0x00a0);
    // For String, "  a\nb  " first becomes "  a b  ", as a conversion flattens line breaks but
    // does not trim, and then "a b". Text keeps everything both times, while LimitedText trims in
    // place but keeps the inner line break.
    const Case cases[] = {
        {"String", &lube::Value::setString, "  a\nb  ", "  a b  ", "a b"},
        {"String, only space and 9 to 13 trimmed", &lube::Value::setString,
         "\t\v\f" + nbsp + "x" + nbsp + "\r ", "\t\v\f" + nbsp + "x" + nbsp + "  ", nbsp + "x" + nbsp},
        {"CaseInsensitiveString", &lube::Value::setCaseInsensitiveString, " A\rb ", " A b ", "A b"},
        {"LimitedInsensitiveString", &lube::Value::setLimitedInsensitiveString, "  a\nb  ", "  a b  ", "a b"},
        {"Text", &lube::Value::setText, "  a\nb  ", "  a\nb  ", "  a\nb  "},
        {"LimitedText", &lube::Value::setLimitedText, "  a\nb  ", "  a\nb  ", "a\nb"},
        {"WhiteSpaceInsensitiveString", &lube::Value::setWhitespaceInsensitiveString, " a\nb", " a b", "a b"},
        {"AtomicString", &lube::Value::setAtomicString, " a\nb", " a b", "a b"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starting as an integer ensures that the first setter call is a conversion for each type
        // in the table.
        lube::Value value (int32_t (1));
        ValueLog log (value);
        (value.*c.setter) (c.text);
        EXPECT_EQ (c.converted, value.getString());
        (value.*c.setter) (c.text);
        EXPECT_EQ (c.inPlace, value.getString());
        // The conversion reports the type and then the data, the second store the data alone. For
        // Text the second store is reported although the text is the same as before.
        EXPECT_EQ ("tdd", log.events);
    }
}

TEST (StringTypeEditor, LimitedTextsKeep256CodePoints)
{
    // This character takes two bytes in UTF-8, so the test would notice a limit that counted bytes
    // instead of characters.
    const auto long300 = repeated (juce::String::charToString (0x00e9), 300);
    const auto exact256 = repeated ("x", 256);
    const Setter setters[] = {&lube::Value::setLimitedInsensitiveString, &lube::Value::setLimitedText};

    for (auto setter : setters)
    {
        lube::Value value;
        (value.*setter) (long300);
        EXPECT_EQ (256, value.getString().length());
        EXPECT_EQ (long300.substring (0, 256), value.getString());
        (value.*setter) (long300);
        EXPECT_EQ (256, value.getString().length());
        (value.*setter) (exact256);
        EXPECT_EQ (exact256, value.getString());
    }

    // In place: trimmed before the cut, so leading spaces do not use up the limit; trimmed again after it.
    lube::Value limited;
    limited.setLimitedInsensitiveString ("x");
    // The text has 3 + 255 + 2 = 260 characters. Trimming the front leaves 257, the cut at 256
    // drops the "z", and the space now at the end is trimmed, leaving 255.
    limited.setLimitedInsensitiveString ("   " + repeated ("y", 255) + " z");
    EXPECT_EQ (repeated ("y", 255), limited.getString());
}

TEST (StringTypeEditor, ParsingStoresWithTheStringInPlaceRule)
{
    lube::Value text;
    text.setText ("keep\nlines");
    // The parser removes the quotes and resolves the escapes, then flattens and trims the text
    // even though a Text value would otherwise keep its line break. The value's type is still Text
    // afterwards.
    ASSERT_TRUE (selkirt_testing::parseValueText (text, "\"  say \\\"hi\\\"\nthere  \""));
    EXPECT_EQ ("say \"hi\" there", text.getString());
    EXPECT_TRUE (text.getType() == &lube::TextType::getInstance());
}

TEST (StringTypeEditor, EditorsTakeExactlyTheirTypes)
{
    struct Case
    {
        const char* name;
        // Returns a new editor that the caller must own; the loop puts it in a unique_ptr.
        std::function<lube::TextValueEditor*()> make;
        std::vector<Setter> accepted;
        std::vector<Setter> refused;
        bool multiLine;
    };
    // An editor can serve a second, closely related type: String's also takes
    // WhitespaceInsensitiveString, and CaseInsensitiveString's also takes AtomicString. Being a
    // kind of string is not enough, as the refused lists show.
    const Case cases[] = {
        {"String",
         [] { return new lube::StringType::Editor(); },
         {&lube::Value::setString, &lube::Value::setWhitespaceInsensitiveString},
         {&lube::Value::setCaseInsensitiveString, &lube::Value::setText, &lube::Value::setLimitedText},
         false},
        {"CaseInsensitiveString",
         [] { return new lube::CaseInsensitiveStringType::Editor(); },
         {&lube::Value::setCaseInsensitiveString, &lube::Value::setAtomicString},
         {&lube::Value::setString, &lube::Value::setLimitedInsensitiveString},
         false},
        {"LimitedInsensitiveString",
         [] { return new lube::LimitedInsensitiveStringType::Editor(); },
         {&lube::Value::setLimitedInsensitiveString},
         {&lube::Value::setCaseInsensitiveString, &lube::Value::setString},
         false},
        {"Text",
         [] { return new lube::TextType::Editor(); },
         {&lube::Value::setText},
         {&lube::Value::setString, &lube::Value::setLimitedText},
         true},
        {"LimitedText",
         [] { return new lube::LimitedTextType::Editor(); },
         {&lube::Value::setLimitedText},
         {&lube::Value::setText, &lube::Value::setString},
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<lube::TextValueEditor> editor (c.make());
        EXPECT_EQ (c.multiLine, editor->isMultiLine());
        for (auto setter : c.refused)
            EXPECT_FALSE (editor->edit (makeValue ([setter] (lube::Value& v) { (v.*setter) ("x"); })));
        for (auto setter : c.accepted)
        {
            auto value = makeValue ([setter] (lube::Value& v) { (v.*setter) ("x"); });
            ASSERT_TRUE (editor->edit (value));
            EXPECT_EQ ("x", editor->getText());

            // The type makes this editor class and recognises it exactly.
            std::unique_ptr<lube::ValueEditor> made (value->createEditor());
            ASSERT_NE (nullptr, made);
            EXPECT_TRUE (value->acceptsEditor (made.get()));
            // The editor built directly from the table must be recognised just like the one the
            // value made for itself, which ties the two types of such a pair to one editor class.
            EXPECT_TRUE (value->acceptsEditor (editor.get()));

            // A commit keeps the value's type.
            const auto* type = value->getType();
            EXPECT_TRUE (editor->commitText (" y ", value.get()));
            EXPECT_EQ (type, value->getType());
        }
    }

    // The refusal also works from the value's side: a String value does not recognise a Text
    // editor.
    const lube::Value plain ("x");
    lube::TextType::Editor textEditor;
    EXPECT_FALSE (plain.acceptsEditor (&textEditor));
}

TEST (StringTypeEditor, CommitTestIsExactSoACaseChangeIsStored)
{
    lube::CaseInsensitiveStringType::Editor editor;
    auto value = makeValue ([] (lube::Value& v) { v.setCaseInsensitiveString ("Volume"); });
    ASSERT_TRUE (editor.edit (value));
    ValueLog log (*value);

    // Committing unchanged text succeeds without storing anything, so no event is logged.
    EXPECT_TRUE (editor.commitText ("Volume", value.get()));
    EXPECT_EQ ("", log.events);
    // A comparison by the type's own rule would find "VOLUME" equal to "Volume" and drop the edit;
    // the exact test lets it through as one data change.
    EXPECT_TRUE (editor.commitText ("VOLUME", value.get()));
    EXPECT_EQ ("VOLUME", value->getString());
    EXPECT_EQ ("d", log.events);
}

TEST (StringTypeEditor, CommittedTextIsTrimmedAndFlattened)
{
    EditorWindow ui;
    lube::StringType::Editor editor;
    ui.add (editor, {10, 10, 200, 24});
    auto value = makeValue ([] (lube::Value& v) { v.setString ("old"); });
    ASSERT_TRUE (editor.edit (value));
    DoneCounter done (editor);

    // The editor needs the focus first, because losing it is what commits the text. The done count
    // may rise only later, hence the wait.
    ASSERT_TRUE (EditorWindow::focus (editor));
    editor.setText ("  a\nb  ", false);
    ASSERT_TRUE (ui.focusElsewhere());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return done.count == 1; }));
    EXPECT_EQ ("a b", value->getString());
    // After the commit the editor shows the cleaned text that was stored, not the text as it was
    // entered.
    EXPECT_EQ ("a b", editor.getText());
    component_test_support::keepSnapshot (component_test_support::snapshotOver (editor), "editor_string");
}

TEST (StringTypeEditor, LimitedEditorsStopTypingAt256)
{
    lube::LimitedInsensitiveStringType::Editor line;
    lube::LimitedTextType::Editor text;
    const auto long300 = repeated (juce::String::charToString (0x00e9), 300);

    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (lube::TextValueEditor* editor : {(lube::TextValueEditor*)&line, (lube::TextValueEditor*)&text})
    {
        editor->insertTextAtCaret (long300);
        EXPECT_EQ (256, editor->getText().length());
    }

    // The counterpart without a limit accepts all 300 characters, so the cut above comes from the
    // limited editors.
    lube::StringType::Editor unlimited;
    unlimited.insertTextAtCaret (long300);
    EXPECT_EQ (300, unlimited.getText().length());
}

TEST (CaseSensitiveStringClassifier, KeepsTextsDifferingInCaseApartInCodePointOrder)
{
    const lube::Value limited = []
    {
        lube::Value v;
        v.setLimitedInsensitiveString ("x");
        return v;
    }();
    ASSERT_TRUE (limited.getType()->isClassifiable (limited.getValueData()));
    std::unique_ptr<lube::Classifier> classifier (
        limited.getType()->createClassifier (limited.getValueData()));
    // The cast has to name the exact-case classifier: the value's own type ignores case when it
    // compares, yet its classifier does not.
    ASSERT_NE (nullptr, dynamic_cast<lube::CaseSensitiveStringClassifier*> (classifier.get()));

    classifier->classify (lube::Value ("abc"));
    classifier->classify (lube::Value ("Abc"));
    classifier->classify (lube::Value ("abc"));
    // A number is classified by its text. The repeated "abc" adds nothing, so four calls give
    // three classes.
    classifier->classify (lube::Value (int32_t (5)));

    const auto& classes = classifier->getClasses();
    ASSERT_EQ (3, classes.size());
    // Code point order puts the digit (0x35) before "A" (0x41) and "A" before "a" (0x61).
    EXPECT_EQ ("5", classes.get (0).getString());
    EXPECT_EQ ("Abc", classes.get (1).getString());
    EXPECT_EQ ("abc", classes.get (2).getString());
    EXPECT_TRUE (classes.get (1).isString());
    EXPECT_TRUE (classifier->contains (lube::Value ("Abc")));
    EXPECT_FALSE (classifier->contains (lube::Value ("ABC")));

    lube::Values replacement;
    replacement.add (lube::Value ("z"));
    replacement.add (lube::Value (true));
    // The new classes replace the old ones instead of joining them, and the return value is their
    // count. The boolean is kept as the text "true".
    EXPECT_EQ (2, classifier->setClasses (replacement));
    EXPECT_FALSE (classifier->contains (lube::Value ("abc")));
    EXPECT_TRUE (classifier->contains (lube::Value ("true")));
    EXPECT_EQ (2, classifier->getClasses().size());
}

} // namespace string_type_editor_test
