/*
 * Checks the property panel that the skin manager builds from a skin's manifest, and what an edit
 * in one of its rows does. PanelProgram sets up the managers over an in-memory skin, temporary
 * settings and a recording script engine, then the tests find rows by identifier and change them.
 * Edits are delivered later through the message loop, so a test waits for a rebuilt body or a
 * stored value, or drains messages to show that nothing happened. A keyword edit ends in a reload
 * of the skin, a script switch in a script call.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/SkinManager.h"
#include "skin/properties/ColourPropertyComponent.h"
#include "skin/properties/ComponentButtonProperty.h"
#include "skin/properties/ComponentCheckProperty.h"
#include "skin/style/LookAndFeelCatalog.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::ColourPropertyComponent;
using maquillage::ComponentButtonProperty;
using maquillage::ComponentCheckProperty;
using maquillage::LayoutManager;
using maquillage::SkinManager;
using skin_testing::SkinSettingsProvider;

namespace
{
// Every editor type: rows for the first six parameters, none for the hidden one and the slider; one
// "button" preset and one of another type.
const char* const kPanelManifest =
    "<manifest><name>Panel</name><parameters>"
    "<keyword paramName=\"BG\" displayName=\"Background\" defaultParamValue=\"102030\" "
    "paramEditorType=\"color\"/>"
    "<keyword paramName=\"FG\" displayName=\"Foreground\" defaultParamValue=\"80FFFFFF\" "
    "paramEditorType=\"colorSwatches:FF0000FF; 00FF00 ;&quot;a;b&quot;\"/>"
    "<script paramName=\"tint\" displayName=\"Tint\" defaultParamValue=\"123456\" paramEditorType=\"color\"/>"
    "<keyword paramName=\"dark\" displayName=\"Dark\" defaultParamValue=\"True\" "
    "paramEditorType=\"boolean\"/>"
    "<script paramName=\"showGrid\" displayName=\"Grid\" defaultParamValue=\"false\" "
    "paramEditorType=\"boolean\"/>"
    "<keyword paramName=\"night\" displayName=\"Night\" defaultParamValue=\"\" paramEditorType=\"button\"/>"
    "<keyword paramName=\"hidden\" defaultParamValue=\"1\" paramEditorType=\"color\" visible=\"false\"/>"
    "<keyword paramName=\"size\" defaultParamValue=\"1\" paramEditorType=\"slider\"/>"
    "<script paramName=\"bad name\" displayName=\"Bad\" defaultParamValue=\"false\" "
    "paramEditorType=\"boolean\"/>"
    "<preset presetName=\"night\" displayName=\"Night\" paramEditorType=\"button\">"
    "<keyword paramName=\"BG\" paramValue=\"000000\"/></preset>"
    "<preset presetName=\"day\" displayName=\"Day\" paramEditorType=\"buttons\">"
    "<keyword paramName=\"BG\" paramValue=\"FFFFFF\"/></preset>"
    "</parameters></manifest>";

// Its single parameter is hidden, so the skin has a description but nothing to show in a panel.
const char* const kPlainManifest = "<manifest><name>Plain</name><parameters>"
                                   "<keyword paramName=\"hidden\" defaultParamValue=\"1\" "
                                   "paramEditorType=\"color\" visible=\"false\"/></parameters></manifest>";

// The body holds one block with the id "main", which body() looks up to notice a reload.
std::unique_ptr<skin_testing::MemorySkinSource> makePanelSkin (const char* manifest)
{
    return std::make_unique<skin_testing::MemorySkinSource> (
        "", std::map<juce::String, juce::String>{
                {"manifest.xml", manifest},
                {"application.xml", "<application><head/><body><block id=\"main\"/></body></application>"}});
}

/** The program's layout and skin managers over a temporary settings file, the skin loaded. */
struct PanelProgram
{
    // Leaves a loaded skin, an idle action manager and an empty script log, so whatever a test
    // finds in the log was caused by the test.
    explicit PanelProgram (const char* manifest = kPanelManifest)
    {
        layout = LayoutManager::getInstance();
        skins = SkinManager::getInstance();
        skin_testing::registerTestWidgets (*layout);
        layout->initialise (nullptr, settings.manager.get(), SkinSettingsProvider::kInternalSettingsId,
                            SkinSettingsProvider::kDataSourcesSettingsId, false, true);
        skins->setDefaultSkinSource (makePanelSkin (manifest));
        skins->useDefaultSkin();
        // Index 0 selects the manifest's own description. With -1 both panel-building calls return
        // false, as the test on missing descriptions shows.
        skins->setCurrentSkinSource (skins->getSkinSource(), 0);
        EXPECT_TRUE (skins->loadCurrentSkin());
        EXPECT_EQ (skins->getCurrentSkinIndex(), 0);
        EXPECT_TRUE (waitIdle());
        // Cleared only after the idle wait, since scripts still running from the load would
        // otherwise land in the emptied log.
        recording.log->clear();
    }

    // The rows go first, while the managers they were built from exist. The settings and the
    // recording engine are members and are destroyed after this body has run, so they outlast the
    // layout manager.
    ~PanelProgram()
    {
        panel.reset();
        LayoutManager::deleteInstance();
        maquillage::LookAndFeelCatalog::getInstance().clear();
    }

    bool waitIdle() { return layout->getGuiActionManager()->waitUntilIdle (5000); }

    // Presets are added before parameters, and the tests that pick rows by index rely on it: row 0
    // is a preset, row 6 a parameter.
    void buildPanel()
    {
        panel = std::make_unique<juce::PropertyPanel>();
        panel->setSize (300, 2000);
        EXPECT_TRUE (skins->addPresetButtons (*panel));
        EXPECT_TRUE (skins->addParameterProperties (*panel));
    }

    // The rows of the panel in order.
    juce::Array<juce::PropertyComponent*> rows() const
    {
        juce::Array<juce::PropertyComponent*> found;
        // The panel keeps its rows inside nested holder components, so the search goes down
        // through everything that is not a row. It stops at a row, whose own children are of no
        // interest. A std::function held by reference lets the lambda call itself.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* row = dynamic_cast<juce::PropertyComponent*> (child))
                    found.add (row);
                else
                    walk (*child);
            }
        };
        walk (*panel);
        std::stable_sort (found.begin(), found.end(),
                          [this] (auto* a, auto* b) {
                              // Rows of different sections have different parents, so their own y
                              // values can't be compared. Each row's origin is converted to panel
                              // coordinates first.
                              return panel->getLocalPoint (a, juce::Point<int>()).y <
                                     panel->getLocalPoint (b, juce::Point<int>()).y;
                          });
        return found;
    }

    // Finds the first row, in panel order, that has both the identifier and the wanted type; a row
    // with the right identifier but another type is passed over.
    template <typename Row> Row& row (const juce::String& identifier) const
    {
        for (auto* candidate : rows())
            if (candidate->getComponentID() == identifier)
                if (auto* typed = dynamic_cast<Row*> (candidate))
                    return *typed;

        // A reference can't be null, so a missing row ends the test with an exception that names
        // it.
        throw std::runtime_error (("no row " + identifier).toStdString());
    }

    // Looked up anew on each call, because a reload replaces the component. It can be null between
    // the old body and the new one, which reloaded() allows for.
    juce::Component* body() const { return layout->getComponents ("main").getFirst(); }

    using Body = juce::Component::SafePointer<juce::Component>;

    // Waits until the body was built anew: the old one gone (a new one may take its address) and a new one
    // there; false when it was not within the deadline.
    bool reloaded (const Body& before)
    {
        // The safe pointer turns null when the old body is destroyed, so a new body at the same
        // address still counts as new. For this to work, the caller must take the pointer before
        // making the edit.
        return testing_support::waitUntil ([&] { return before == nullptr && body() != nullptr; });
    }

    // Needs a source in place: a test that has released the skin calls useDefaultSkin() before it
    // comes here.
    maquillage::SkinSource& source() const { return *skins->getSkinSource(); }

    // Declared first, so the recording engine is there before the constructor touches the managers
    // and is the last member to go.
    skin_testing::ScopedRecordingEngine recording;
    skin_testing::TemporarySkinSettings settings;
    LayoutManager* layout = nullptr;
    SkinManager* skins = nullptr;
    std::unique_ptr<juce::PropertyPanel> panel;
};
} // namespace

TEST (SkinParameterPanel, SectionsAndRowsFollowTheManifest)
{
    PanelProgram program;
    program.buildPanel();
    EXPECT_EQ (program.panel->getSectionNames().joinIntoString ("|"), "Presets|Properties");
    EXPECT_TRUE (program.panel->isSectionOpen (0));
    EXPECT_TRUE (program.panel->isSectionOpen (1));

    juce::StringArray shown;
    // Each row reads identifier:type:name. The preset row has no parameter type, hence the empty
    // middle of "night::Night". Nine parameters give seven rows: "hidden" is marked invisible and
    // "size" asks for a slider. The preset "day" has the editor type "buttons", not "button", and
    // gets no row, which makes eight rows in all.
    for (auto* row : program.rows())
        shown.add (row->getComponentID() + ":" + row->getProperties()["parameterType"].toString() + ":" +
                   row->getName());

    EXPECT_EQ (shown.joinIntoString (" "), "night::Night BG:keyword:Background FG:keyword:Foreground "
                                           "tint:script:Tint dark:keyword:Dark showGrid:script:Grid "
                                           "night:keyword:Night bad name:script:Bad");
    EXPECT_NE (dynamic_cast<ComponentButtonProperty*> (program.rows()[0]), nullptr);
    EXPECT_NE (dynamic_cast<ComponentButtonProperty*> (program.rows()[6]), nullptr);

    // Building the panel is no edit: nothing written, nothing reloaded.
    PanelProgram::Body before = program.body();
    // A reload would come later by message, so the loop must run before its absence means
    // anything. Had the old body been destroyed, the safe pointer would give null and the
    // comparison would fail.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (program.body(), before.getComponent());
    // The value may be absent or equal to the manifest's default; only a stored value that differs
    // is a failure.
    EXPECT_FALSE (program.source().getKeywordParameterValues().containsKey ("BG") &&
                  program.source().getKeywordParameterValue ("BG") != "102030");
}

TEST (SkinParameterPanel, NoDescriptionNoPresetsAndNoVisibleParameters)
{
    PanelProgram program (kPlainManifest);
    // buildPanel() expects true from both calls although no section appears: the result tells that
    // a description was found, not that rows were added.
    program.buildPanel();
    EXPECT_TRUE (program.panel->getSectionNames().isEmpty());

    // Without a selected skin there is no description to read, so both calls return false and
    // leave the panel untouched. The same holds below once the skin is released.
    program.skins->setCurrentSkinIndex (-1);
    juce::PropertyPanel panel;
    EXPECT_FALSE (program.skins->addPresetButtons (panel));
    EXPECT_FALSE (program.skins->addParameterProperties (panel));
    EXPECT_TRUE (panel.getSectionNames().isEmpty());

    program.skins->releaseCurrentSkin();
    EXPECT_FALSE (program.skins->addPresetButtons (panel));
    EXPECT_FALSE (program.skins->addParameterProperties (panel));
}

TEST (SkinParameterPanel, RowsShowStoredValuesElseDefaults)
{
    PanelProgram program;
    // Stored before the panel is built, so the row has a value that differs from its default. The
    // six digits AABBCC come back opaque, as ffaabbcc.
    program.source().setKeywordParameterValue ("BG", "AABBCC");
    program.buildPanel();

    EXPECT_EQ (program.row<ColourPropertyComponent> ("BG").getColour(), juce::Colour (0xffaabbcc));
    EXPECT_EQ (program.row<ColourPropertyComponent> ("BG").getDefaultColour(), juce::Colour (0xff102030));
    EXPECT_EQ (program.row<ColourPropertyComponent> ("tint").getColour(), juce::Colour (0xff123456));

    auto& swatched = program.row<ColourPropertyComponent> ("FG");
    // Eight digits bring their own alpha, so 80FFFFFF stays half transparent.
    EXPECT_EQ (swatched.getColour(), juce::Colour (0x80ffffff));
    EXPECT_TRUE (swatched.getEditor().swatchesOnly);
    // The swatches follow the colon in the editor type. The semicolon inside the quotes does not
    // split, so there are three entries and not four, and the spaces around 00FF00 don't matter.
    ASSERT_EQ (swatched.getEditor().swatches.size(), 3);
    EXPECT_EQ (swatched.getEditor().swatches[0], juce::Colour (0xff0000ff));
    EXPECT_EQ (swatched.getEditor().swatches[1], juce::Colour (0xff00ff00));
    EXPECT_EQ (swatched.getEditor().swatches[2], maquillage::parseColourExpression ("\"a;b\""))
        << "a quoted part stays one token, read by the colour parser";
    EXPECT_FALSE (program.row<ColourPropertyComponent> ("BG").getEditor().swatchesOnly);
    EXPECT_TRUE (program.row<ColourPropertyComponent> ("BG").getEditor().swatches.isEmpty());

    EXPECT_FALSE (program.row<ComponentCheckProperty> ("dark").getState()) << "only \"true\" is checked";
    EXPECT_FALSE (program.row<ComponentCheckProperty> ("showGrid").getState());
}

TEST (SkinParameterPanel, ColourTextsReadAsHexadecimalArgb)
{
    // Characters that are not hexadecimal are skipped and the last eight digits count, so
    // 1FF00FF00 gives ff00ff00. Alpha is forced to ff when the text is six characters long,
    // whatever they are: "zzzzzz" gives ff000000, while "#ab-cd-ef" has six digits in nine
    // characters and keeps alpha 00.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"102030", 0xff102030u},    {"0x102030", 0x00102030u},  {"80FFFFFF", 0x80ffffffu},
        {"#ab-cd-ef", 0x00abcdefu}, {"1FF00FF00", 0xff00ff00u}, {"", 0x00000000u},
        {"zzzzzz", 0xff000000u},    {"ff", 0x000000ffu},
    };

    for (auto& [text, argb] : cases)
        EXPECT_EQ (ColourPropertyComponent::parseColourText (text).getARGB(), argb) << text;

    // With an empty last argument the default colour is taken from the text before it.
    ColourPropertyComponent withoutDefault ("x", true, "80112233", "");
    EXPECT_EQ (withoutDefault.getDefaultColour(), juce::Colour (0x80112233u));
}

TEST (SkinParameterPanel, KeywordColoursAreWrittenWithTheDefaultsWidthThenReloaded)
{
    PanelProgram program;
    // A script value set beforehand shows whether the reload after a keyword edit keeps the other
    // values.
    program.source().setScriptParameterValue ("showGrid", "true");
    program.buildPanel();

    PanelProgram::Body before = program.body();
    // BG has a six-digit default, so 40abcdef is written as ABCDEF. FG below has an eight-digit
    // default and keeps the alpha, giving 4000FF00.
    program.row<ColourPropertyComponent> ("BG").setColour (juce::Colour (0x40abcdefu));
    ASSERT_TRUE (program.reloaded (before));
    EXPECT_EQ (program.source().getKeywordParameterValue ("BG"), "ABCDEF") << "the chosen alpha is dropped";
    EXPECT_EQ (program.source().getParameterValues().scriptValues["showGrid"], "true") << "values kept";
    EXPECT_EQ (program.skins->getCurrentSkinIndex(), 0);

    before = program.body();
    // The panel is not part of the skin's body, so its rows outlive the first reload and can be
    // edited again.
    program.row<ColourPropertyComponent> ("FG").setColour (juce::Colour (0x4000ff00u));
    ASSERT_TRUE (program.reloaded (before));
    EXPECT_EQ (program.source().getKeywordParameterValue ("FG"), "4000FF00");

    // A script colour changes nothing.
    before = program.body();
    program.row<ColourPropertyComponent> ("tint").setColour (juce::Colours::red);
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (program.body(), before.getComponent());
    EXPECT_FALSE (program.source().hasParameterValue ("tint") &&
                  program.source().getParameterValue ("tint") != "123456");
}

TEST (SkinParameterPanel, PresetRowsAndButtonParametersApplyTheirPreset)
{
    for (auto* presetRowIndex : {"preset", "parameter"})
    {
        // A new program for each pass, so the BG value stored by one pass can't satisfy the check
        // of the next.
        PanelProgram program;
        program.buildPanel();
        auto& button = juce::String (presetRowIndex) == "preset"
                           ? dynamic_cast<ComponentButtonProperty&> (*program.rows()[0])
                           : program.row<ComponentButtonProperty> ("night");
        PanelProgram::Body before = program.body();
        button.buttonClicked();
        ASSERT_TRUE (program.reloaded (before)) << presetRowIndex;
        // The value tells which preset was applied: "night" sets 000000, "day" would set FFFFFF,
        // and the manifest's default is 102030.
        EXPECT_EQ (program.source().getKeywordParameterValue ("BG"), "000000") << presetRowIndex;
    }
}

TEST (SkinParameterPanel, SwitchesReloadForKeywordsAndRunTheScriptForScripts)
{
    PanelProgram program;
    program.buildPanel();

    PanelProgram::Body before = program.body();
    // The row starts unchecked because its default is "True" with a capital, so this is a real
    // change. It is stored in lower case.
    program.row<ComponentCheckProperty> ("dark").setState (true);
    ASSERT_TRUE (program.reloaded (before));
    EXPECT_EQ (program.source().getKeywordParameterValue ("dark"), "true");
    // The reload must be finished before the log is emptied, or its late scripts would be counted
    // with those of the next switch.
    ASSERT_TRUE (program.waitIdle());
    program.recording.log->clear();

    // Three changes before delivery arrive once; the script runs later, and the skin stays.
    before = program.body();
    auto& grid = program.row<ComponentCheckProperty> ("showGrid");
    // The last state wins: on, off, on is delivered as a single change to true. The log is still
    // empty right after the calls, which shows that delivery is not immediate.
    grid.setState (true);
    grid.setState (false);
    grid.setState (true);
    EXPECT_TRUE (program.recording.log->scripts().isEmpty());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !program.recording.log->scripts().isEmpty(); }));
    ASSERT_TRUE (program.waitIdle());
    // Goes on running messages after the first script was seen, so a second delivery would show up
    // as another entry below.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    // The logged call carries the parameter's name as the function and the new state as its
    // argument.
    EXPECT_EQ (program.recording.log->entries().joinIntoString (" "), "native:skinParameter|showGrid(true)");
    EXPECT_EQ (program.source().getParameterValues().scriptValues["showGrid"], "true");
    EXPECT_EQ (program.body(), before.getComponent());

    // A name that is no script name runs nothing.
    program.recording.log->clear();
    program.row<ComponentCheckProperty> ("bad name").setState (true);
    // Messages are drained before the idle wait, because the change has to be delivered first; the
    // action manager could look idle merely because nothing had reached it yet.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    ASSERT_TRUE (program.waitIdle());
    EXPECT_TRUE (program.recording.log->scripts().isEmpty());
}

TEST (SkinParameterPanel, EditsGoToTheCurrentSourceOrNowhere)
{
    PanelProgram program;
    program.buildPanel();
    // The reference stays usable to the end, since the panel is not rebuilt when the skin is
    // released and selected again.
    auto& colour = program.row<ColourPropertyComponent> ("BG");

    program.skins->releaseCurrentSkin();
    colour.setColour (juce::Colours::blue);
    // Lets the blue edit be delivered while no skin is current. Without this it could still be
    // pending when the source comes back, and be written there.
    testing_support::drainMessages (std::chrono::milliseconds (50));

    program.skins->useDefaultSkin();
    program.skins->setCurrentSkinSource (program.skins->getSkinSource(), 0);
    // The row was built before the release, yet its edit reaches the source that is current now.
    // The named colour green is 008000, not 00FF00.
    colour.setColour (juce::Colours::green);
    ASSERT_TRUE (testing_support::waitUntil (
        [&] { return program.source().getKeywordParameterValue ("BG") == "008000"; }));
}
