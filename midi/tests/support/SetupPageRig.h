#pragma once

#include "midi/MidiSetup.h"
#include "mididevices/FakeMidiBackend.h"
#include "mididevices/MidiDeviceLayer.h"
#include "mididevices/MidiInputs.h"
#include "midi/tests/support/FeedbackBoard.h"

#include "control/ControlCenter.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "foundation/tests/support/TestSupport.h"
#include "mapping/controllers/BuiltinController.h"
#include "mapping/controllers/CustomController.h"
#include "program/AliasRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace midi_testing
{

/** The process's MIDI set-up on the fake backend and a real control centre, with controllers found by
    device name: custom documents in a temporary folder, or built-in ones. Everything goes with it. */
struct SetupPageRig
{
    midi::FakeMidiBackend backend;
    FeedbackBoard board;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases{[] (const control::ControlAddress&)
                                           { return juce::String ("Page"); }};
    juce::TemporaryFile folder;
    juce::MemoryBlock builtinText; // the built-in document's bytes, read in place
    std::map<juce::String, core::Ref<control::Controller>> controllers;
    std::map<juce::String, juce::String> inputIds;

    SetupPageRig()
    {
        midi::MidiDeviceLayer::setBackend (&backend);
        centre.registerControllable (board);
        centre.setRootControllable (&board);
        aliases.addAlias ("level", FeedbackBoard::address (FeedbackBoard::level));
        folder.getFile().createDirectory();
        auto& setup = midi::MidiSetup::getInstance();
        setup.setAliasTranslator (&aliases);
        setup.setControlCenter (&centre);
        setup.setControllerLookup (
            [this] (const juce::String& name)
            {
                const auto found = controllers.find (name);
                return found != controllers.end() ? found->second : core::Ref<control::Controller>();
            });
    }

    ~SetupPageRig()
    {
        midi::MidiSetup::deleteInstance();
        midi::MidiInputs::deleteInstance();
        midi::MidiDeviceLayer::setBackend (nullptr);
        folder.getFile().deleteRecursively();
    }

    midi::MidiSetup& setup() { return midi::MidiSetup::getInstance(); }

    /** A custom document for the device, with the given input mappings. */
    juce::File describe (const juce::String& device, const juce::String& inputMappings = "<input-mappings/>")
    {
        const auto file = folder.getFile().getChildFile (juce::String (controllers.size()) + ".xml");
        file.replaceWithText (controller_testing::documentText ("midi", juce::String (controllers.size() + 1),
                                                                "major=\"1\" minor=\"0\"",
                                                                inputMappings + "<output-mappings/>"));
        controllers[device] = new control::CustomController (file, control::midiController, false);
        return file;
    }

    /** A built-in document for the device. */
    void describeBuiltin (const juce::String& device)
    {
        const auto text = controller_testing::documentText ("midi", "77");
        builtinText = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
        controllers[device] = new control::BuiltinController (
            static_cast<const char*> (builtinText.getData()), static_cast<int> (builtinText.getSize()));
    }

    /** Plugs input devices of these names and waits until each has its mapping, plugged. */
    bool plug (const juce::StringArray& names)
    {
        for (const auto& name : names)
            inputIds[name] = backend.plugInput (name);
        midi::MidiInputs::getInstance().startPolling (true);
        return testing_support::waitUntil (
            [&]
            {
                for (const auto& name : names)
                    if (auto mapping = setup().findControllerMapping (name);
                        mapping == nullptr || !mapping->isPlugged())
                        return false;
                return true;
            });
    }

    /** Unplugs the device and waits until its mapping says so. */
    bool unplug (const juce::String& name)
    {
        backend.unplug (inputIds[name]);
        return testing_support::waitUntil (
            [&]
            {
                const auto mapping = setup().findControllerMapping (name);
                return mapping != nullptr && !mapping->isPlugged();
            });
    }
};

/** Whether some pixel of the image is within the tolerance of the colour in each channel. */
inline bool showsColour (const juce::Image& image, juce::Colour colour, int tolerance = 8)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (std::abs (pixel.getRed() - colour.getRed()) <= tolerance &&
                std::abs (pixel.getGreen() - colour.getGreen()) <= tolerance &&
                std::abs (pixel.getBlue() - colour.getBlue()) <= tolerance)
                return true;
        }
    return false;
}

} // namespace midi_testing
