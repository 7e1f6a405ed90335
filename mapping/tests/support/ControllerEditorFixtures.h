#pragma once

#include "mapping/controllers/ControllerFactory.h"
#include "mapping/controllers/ControllerList.h"
#include "mapping/tests/support/ControllerFixtures.h"

#include "control/ControllerKind.h"
#include "foundation/tests/support/TestSupport.h"

#include <vector>

namespace controller_testing
{

/** A controller with a record of model, maker and version, read-only or not, that records where it was
    painted. */
class RecordController : public virtual control::Controller
{
public:
    RecordController (uint32_t id, const juce::String& model, const juce::String& maker,
                      const juce::String& version, bool builtIn)
        : document (control::midiController), readOnly (builtIn)
    {
        document.setId (id);
        control::ControllerInfo info;
        info.setPropertyValue (control::ControllerInfo::model, model);
        info.setPropertyValue (control::ControllerInfo::manufacturer, maker);
        info.setPropertyValue (control::ControllerInfo::version, version);
        document.setInfo (info);
        document.setChangedFlag (false);
    }

    control::ControllerDocument* getDocument() override { return &document; }
    bool isReadOnly() const override { return readOnly; }
    void paintIcon (juce::Graphics&, const juce::Rectangle<int>& area) override { iconArea = area; }
    void paintBadge (juce::Graphics&, const juce::Rectangle<int>& area) override { badgeArea = area; }

    juce::Rectangle<int> iconArea, badgeArea;

private:
    control::XmlControllerDocument document;
    bool readOnly;
};

/** The MIDI list of the tests: the three Akai controllers, the Novation one and a custom one. */
struct MidiLikeList
{
    control::ControllerList list;

    MidiLikeList()
    {
        for (const auto& [model, maker, version, builtIn] :
             {std::tuple{"APC 40", "Akai", "1.0", true}, std::tuple{"APC 40 mkII", "Akai", "1.0", true},
              std::tuple{"APC Mini", "Akai", "1.0", true},
              std::tuple{"Launchpad MK2", "Novation", "1.1", true}, std::tuple{"Mine", "Me", "2.0", false}})
            list.add (core::Ref<control::Controller> (new RecordController (
                          (uint32_t)list.getNumControllers (true) + 1, model, maker, version, builtIn)),
                      false, false, false);
    }

    core::Ref<control::Controller> at (int index) const { return list.getController (index); }
};

/** The controller factory's folders in a temporary folder, given back at the end. */
struct ControllerFolders
{
    testing_support::TempDirectory temp;
    ControllerFolders() { control::ControllerFactory::getInstance().setUserDataFolder (temp.getFolder()); }
    ~ControllerFolders() { control::ControllerFactory::getInstance().setUserDataFolder ({}); }
};

/** A click of the main mouse on the component, for models that take one. */
inline juce::MouseEvent clickOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {}, {}, juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component,
        now, {}, now, 1, false);
}

/** The Model of the controller at the list index. */
inline juce::String modelAt (const control::ControllerList& list, int index)
{
    const auto controller = list.getController (index);
    return controller != nullptr
               ? controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::model)
               : juce::String ("-");
}

} // namespace controller_testing
