#pragma once

#include "midi/MidiControllerList.h"
#include "midi/MidiControllerMapping.h"
#include "midi/MidiControllerStatus.h"
#include "midi/MidiControllerTakeOverTriggers.h"

#include "control/ControllerMappingListener.h"
#include "foundation/core/Editor.h"
#include "foundation/core/Ref.h"
#include "foundation/vice/Frame.h"
#include "foundation/vice/HorizontalLayoutManager.h"
#include "foundation/vice/VerticalLayoutManager.h"
#include "mapping/circuit/ChipPin.h"
#include "mapping/editor/ControllerMappingEditor.h"
#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <utility>

namespace midi
{

/** The editor of one MIDI controller's mapping: along the top the "Device" strip (the controller's status
    switches and its Online/Offline indicator) and the take-over buttons, each in a frame 60 px high,
    over the generic controller mapping editor (the controller choice and the table of mappings). The
    strips' pins are wired straight to the mapping's, so a click changes the mapping as a circuit would.
    14 BITS, ALL and NONE are locked while the bound controller is built in, or none is bound. Message
    thread only. */
class MidiControllerMappingEditor
    : public core::Editor<MidiControllerMapping, mapping::ChipPinListener, juce::Component>,
      public babylon::LocalisationListener,
      public control::ControllerMappingListener
{
public:
    /** Empty until a mapping is bound; the generic editor is on the process's MIDI controller list (an
        empty list of its own when the process has none). */
    MidiControllerMappingEditor();

    /** Unbinds as stopEditing does, then deletes the frames and the generic editor. */
    ~MidiControllerMappingEditor() override;

    /** Binds the mapping: wires the strips to its pins and shows its state; an empty reference unbinds
        (the strips are unwired and the generic editor edits nothing). Always true. */
    bool edit (const core::Ref<MidiControllerMapping>& mapping) override;

    /** edit with the mapping. */
    void setModel (const core::Ref<MidiControllerMapping>& mapping) { edit (mapping); }

    /** edit with an empty reference. */
    void clearModel() { stopEditing(); }

    /** The bound mapping (null before setModel). */
    core::Ref<MidiControllerMapping> getModel() const { return model; }

    /** The switches read back from the mapping, the locks following the new controller. */
    void controllerChanged (const control::ControllerMapping* mapping,
                            core::Ref<control::Controller> newController) override;

    /** The mapping's hi-res pin: the 14 BITS switch follows. */
    void pinTraversed (const mapping::ChipPin* pin) override;

    /** The frames take their translated titles ("Device", "Take-Over"). */
    void localisationChanged (const babylon::Localisation* localisation) override;

    /** The top row 60 px high, "Device" 31/48 of the width, the generic editor below. */
    void resized() override;

    MidiControllerStatus& getStatus() noexcept { return *status; }
    MidiControllerTakeOverTriggers& getTakeOverTriggers() noexcept { return *takeOver; }
    control::ControllerMappingEditor& getGenericEditor() noexcept { return *genericEditor; }
    vice::Frame& getDeviceFrame() noexcept { return *deviceFrame; }
    vice::Frame& getTakeOverFrame() noexcept { return *takeOverFrame; }

    /** The height of the top row. */
    static constexpr int topRowHeight = 60;

    /** The editors alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    std::unique_ptr<MidiControllerList> ownList; // only when the process has no list
    std::unique_ptr<control::ControllerMappingEditor> genericEditor;
    MidiControllerStatus* status;
    std::unique_ptr<vice::Frame> deviceFrame;
    MidiControllerTakeOverTriggers* takeOver;
    std::unique_ptr<vice::Frame> takeOverFrame;
    vice::HorizontalLayoutManager* topRow; // owned by the layout
    std::unique_ptr<vice::VerticalLayoutManager> layout;
    core::Ref<MidiControllerMapping> model;

    static std::atomic<int> instanceCount;

    /** True when the bound controller's document is built in, or no controller is bound. */
    bool isLocked() const;
    void showToggles();
    void unbind();

    /** The connections between the strips and the bound mapping, source first. */
    std::array<std::pair<mapping::ChipPin*, mapping::ChipPin*>, 6> wiring() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControllerMappingEditor)
};

} // namespace midi
