/*
 * Declares the program's settings, one contiguous block of ids. getSettingIds lists the block, and
 * declareSetting, given one id at a time, fills in the key, the default value and, for a setting
 * with a row of its own, the description, group, section, editor and row height. The product
 * features decide which optional rows appear and which MIDI mapping keys are used, and the data
 * folder supplies the default recordings path. No call depends on an earlier one, so the ids can
 * be declared in any order.
 */
#include "engine/settings/TorvaneSettingsProvider.h"

#include "program/ProgramAccessors.h"
#include "settings/BoolPropertyEditor.h"
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/DoublePropertyEditor.h"
#include "settings/ListPropertyEditor.h"
#include "settings/PlaneTransformPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "settings/Setting.h"

namespace torvane_engine
{
namespace
{
    // The height of a row unless its declaration says otherwise; the perspective editor is the one
    // that does.
    constexpr int kRowHeight = 20;
    constexpr int kPerspectiveRowHeight = 200;

    // The picture controls step by 0.0001 as a single-precision value, as the pages always kept it.
    constexpr double kPictureControlStep = (double) 0.0001f;

    const juce::StringArray& languages()
    {
        // Made at the first call and kept until the program ends, so the returned reference stays
        // valid.
        static const juce::StringArray names{"English"};
        return names;
    }

    std::unique_ptr<settings::PropertyEditor> box()
    {
        return std::make_unique<settings::BoolPropertyEditor> ("", false, false);
    }

    // Without an argument the list starts with no choices, as for "Exclusive Column Mode" or
    // "Metronome Sound", whose choice names are not held here.
    std::unique_ptr<settings::PropertyEditor> list (const juce::StringArray& choices = {})
    {
        return std::make_unique<settings::ListPropertyEditor> (choices);
    }

    // One slider for the hue, contrast, brightness and saturation rows. It runs from 0 to 1, so
    // their common default of 0.5 is the middle position.
    std::unique_ptr<settings::PropertyEditor> pictureControl()
    {
        return std::make_unique<settings::DoublePropertyEditor> (juce::Slider::LinearHorizontal,
                                                                 juce::Slider::NoTextBox, 0.0, 1.0,
                                                                 kPictureControlStep);
    }
} // namespace

const juce::StringArray& TorvaneSettingsProvider::getRatioModeNames()
{
    // The setting stores a number and not a name, so the order is part of what users have saved:
    // reordering the names would give an old value another meaning. Its default 1 is the index of
    // "Crop" in this array.
    static const juce::StringArray names{"Preserve", "Crop", "Stretch"};
    return names;
}

const juce::StringArray& TorvaneSettingsProvider::getGeneratorResolutionNames()
{
    // Ordered from the lowest to the highest resolution and, like the ratio modes, stored as a
    // number. The default 3 is the index of "Good quality (720p)" here, so an entry put in before
    // it would shift the default as well as the saved choices.
    static const juce::StringArray names{"Very Low-quality (240p)", "Low quality (360p)",
                                         "Medium quality (480p)",   "Good quality (720p)",
                                         "High quality (1080p)",    "Very High quality (1440p)",
                                         "Ultra High quality (2160p)"};
    return names;
}

TorvaneSettingsProvider::TorvaneSettingsProvider (const ProductFeatures& productFeatures,
                                                  const juce::File& userDataFolder)
    : features (productFeatures), dataFolder (userDataFolder)
{
}

void TorvaneSettingsProvider::getSettingIds (juce::Array<int>& ids) const
{
    // Offsets run from 0 to kCount - 1, the same range that declareSetting accepts.
    for (int offset = 0; offset < kCount; ++offset)
        ids.add (kBase + offset);
}

void TorvaneSettingsProvider::declareSetting (int id, settings::Setting& setting) const
{
    using settings::PropertyValue;
    // Comes before the range check, so it applies to whatever setting is passed in, including one
    // whose id lies outside the block.
    setting.setPersistent (true);
    const auto offset = id - kBase;

    // Refuses negative offsets as well as those from kCount up; such a setting gets no key or
    // default.
    if (!juce::isPositiveAndBelow (offset, kCount))
        return;

    // A shown setting; hidden without its feature, with the same key and default.
    auto show = [&setting] (const juce::String& key, const PropertyValue& value, const juce::String& description,
                            const juce::String& group, std::unique_ptr<settings::PropertyEditor> editor,
                            const juce::String& section = {}, bool shown = true, int rowHeight = kRowHeight)
    {
        // With shown false the editor made by the caller is simply dropped, but the key and
        // default are declared all the same, so code that reads the setting still finds a value.
        // Note that declare takes the row height before the section, the reverse of this lambda.
        if (shown)
            setting.declare (key, value, description, group, std::move (editor), rowHeight, section);
        else
            setting.declare (key, value);
    };

    // For settings without a row of their own here: no description, group or editor, just a value
    // under a key.
    auto hide = [&setting] (const juce::String& key, const PropertyValue& value) { setting.declare (key, value); };
    // Stores the program reads back as XML or runs from: skin scripts may read them, never write them.
    auto store = [&setting] (const juce::String& key)
    {
        // A store starts as empty text, so its readers have to cope with an empty string on a
        // first run.
        setting.declare (key, PropertyValue (juce::String()));
        setting.setScriptReadOnly (true);
    };
    // Shared as the default of the keyboard mapping and of all the MIDI mappings.
    const PropertyValue emptyMapping{settings::ControllerMappingPropertyValue()};

    // The plug-in keeps its MIDI mappings apart from the application's.
    if (offset >= 0x07 && offset <= 0x0e)
    {
        // The eight offsets map to the numbers 0 to 7. Offset 0x0a, for example, gives
        // "midiControllerMapping3", or "vst_midiControllerMapping3" in the plug-in.
        const juce::String prefix (features.audioPluginSpec ? "vst_" : "");
        hide (prefix + "midiControllerMapping" + juce::String (offset - 0x07), emptyMapping);
        return;
    }

    // An empty File given to the constructor means the program's own user data folder. The result
    // serves only the default of "recBasePath", the full path of "Recordings" inside it.
    const auto folder = dataFolder == juce::File() ? torvane_program::getUserDataFolder() : dataFolder;
    // Used both as the key and as the description, so changing this text would also change the key
    // that the value is declared under.
    const auto sharingKey = juce::String ("Syphon") + " output";

    // The case numbers are the low digits of fixed ids: RecSettingsComponent, for one, reads
    // "recBasePath" through an id ending in 18. Existing cases must therefore keep their numbers.
    // A new setting takes a new offset, and kCount has to cover it, or getSettingIds will not list
    // it and the range check will turn it away. Offsets 0x07 to 0x0e have no case because they
    // returned above.
    switch (offset)
    {
    case 0x00: show ("Language", PropertyValue (0), "Language", "General", list (languages())); break;
    case 0x01: hide ("masterVolume", PropertyValue (1.0)); break;
    case 0x02: show ("Security Mode", PropertyValue (false), "Security Mode", "General", box()); break;
    case 0x03:
        show ("Always Ask Before Quitting", PropertyValue (true), "Always Ask Before Quitting", "General", box());
        break;
    case 0x04: hide ("Last Installed Pack Version", PropertyValue (0)); break;
    case 0x05: hide ("soundcardConfiguration", PropertyValue (juce::String())); break;
    case 0x06: hide ("keyboardControllerMapping", emptyMapping); break;
    case 0x0f: show ("Show Tooltips", PropertyValue (false), "Show Tooltips", "Display", box()); break;
    case 0x10: hide ("PreferencesWindowLastBounds", PropertyValue (juce::String())); break;
    case 0x11: hide ("preferencesAreOpened", PropertyValue (false)); break;
    case 0x12: store ("Maquillage Internal Settings"); break;
    case 0x13: store ("Maquillage DataSources Settings"); break;
    case 0x14: show ("Exclusive Column Mode", PropertyValue (1), "Exclusive Mode", "General", list()); break;
    case 0x15:
        show ("One Shot Retrigger Mode", PropertyValue (false), "One Shot Retrigger Mode", "General", box());
        break;
    case 0x16: show ("MIDI Velocity Enabled", PropertyValue (true), "MIDI Velocity Enabled", "General", box()); break;
    case 0x17:
        show ("Master Clock Num Beats", PropertyValue (0), "Master Clock Num Beats", "General", list());
        break;
    // This and the next five settings are hidden here, yet four of them can still be edited: the
    // "Recording" page fetches the values of the folder, format, quality and auto-start by id and
    // builds its own controls on them.
    case 0x18: hide ("recBasePath", PropertyValue (folder.getChildFile ("Recordings").getFullPathName())); break;
    case 0x19: hide ("recAudioFormatIsEnabledToUser", PropertyValue (true)); break;
    case 0x1a: hide ("recAudioFormatIsForcedTo", PropertyValue (-1)); break;
    case 0x1b: hide ("recAudioFormat", PropertyValue (1)); break;
    case 0x1c: hide ("recQuality", PropertyValue (3)); break;
    case 0x1d: hide ("recAutoStart", PropertyValue (false)); break;
    case 0x1e:
        show ("Drum Pad Recording Mode", PropertyValue (0), "Drum Pad Recording Mode", "General", list());
        break;
    case 0x1f:
        show ("Video output ratio mode", PropertyValue (1), "Select video output ratio mode", "Video",
              list (getRatioModeNames()), "General");
        break;
    case 0x20: hide ("Record video output", PropertyValue (4)); break;
    case 0x21:
        show ("Generator resolution", PropertyValue (3), "Select generator resolution", "Video",
              list (getGeneratorResolutionNames()), "General");
        break;
    case 0x22: hide ("videoOutputIsFullscreen", PropertyValue (false)); break;
    case 0x23:
        show (sharingKey, PropertyValue (false), sharingKey, "Video", box(), "General", features.videoScreenSharing);
        break;
    case 0x24:
        // The dashes and the trailing space belong to the key, so tidying them up would declare a
        // different setting. The default lists the corners of the unit square in turn, as x,y
        // pairs.
        show ("---Video Perspective--- ", PropertyValue (juce::String ("0,0;1,0;1,1;0,1")), "Perspective editor",
              "Video", std::make_unique<settings::PlaneTransformPropertyEditor>(), "Picture control",
              features.selkirt, kPerspectiveRowHeight);
        break;
    case 0x25:
        show ("Video output hue", PropertyValue (0.5), "Video output hue", "Video", pictureControl(),
              "Picture control", features.selkirt);
        break;
    case 0x26:
        show ("Video output contrast", PropertyValue (0.5), "Video output contrast", "Video", pictureControl(),
              "Picture control", features.selkirt);
        break;
    case 0x27:
        show ("Video output brightness", PropertyValue (0.5), "Video output brightness", "Video", pictureControl(),
              "Picture control", features.selkirt);
        break;
    case 0x28:
        show ("Video output saturation", PropertyValue (0.5), "Video output saturation", "Video", pictureControl(),
              "Picture control", features.selkirt);
        break;
    case 0x29:
        // The empty section is spelled out only to reach the parameter after it, which shows the
        // row in the plug-in alone; elsewhere the value exists with its default of true.
        show ("Sync with Host", PropertyValue (true), "Sync with Host", "General", box(), {},
              features.audioPluginSpec);
        break;
    case 0x2a: show ("ADSR edit snap", PropertyValue (1), "ADSR edit snap", "General", list()); break;
    case 0x2b: show ("Autopilot Pattern", PropertyValue (0), "Autopilot Pattern", "General", list()); break;
    case 0x2c:
        show ("Autopilot Advance Speed", PropertyValue (1), "Autopilot Advance Speed", "General", list());
        break;
    case 0x2d:
        show ("Autopilot Max Number of Playing Pads", PropertyValue (1), "Autopilot Max Number of Playing Pads",
              "General", list());
        break;
    case 0x2e: hide ("Generators React to Audio Input Features", PropertyValue (false)); break;
    case 0x2f:
        show ("Display Ableton Link button", PropertyValue (false), "Display Ableton Link button", "General", box());
        break;
    case 0x30: show ("Metronome Sound", PropertyValue (0), "Metronome Sound", "General", list()); break;
    case 0x31: show ("Focus Pad On Play", PropertyValue (false), "Focus Pad On Play", "General", box()); break;
    case 0x32: store ("lastStandaloneBinary"); break;
    case 0x33:
        // One of the few rows whose description differs from its key: the wording shown can change
        // freely, while the key has to stay for saved choices to be found.
        show ("Send anonymous data", PropertyValue (true), "Help improve app by sending anonymous usage data.",
              "Privacy", box());
        break;
    default: break;
    }
}

} // namespace torvane_engine
