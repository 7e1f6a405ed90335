#pragma once

#include "mapping/editor/ControllerListBoxModel.h"
#include "mapping/editor/ControllerToolbar.h"
#include "mapping/editor/EventMappingEditor.h"

#include "control/ControllerMapping.h"
#include "control/ControllerMappingListener.h"
#include "foundation/core/Editor.h"
#include "foundation/core/Ref.h"
#include "foundation/vice/Frame.h"
#include "foundation/vice/HorizontalLayoutManager.h"
#include "foundation/vice/VerticalLayoutManager.h"
#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{

/** The controller side of the mapping editor: the list box of the controllers over the toolbar (50 px,
    gaps of 4). Message thread. */
class ControllersEditor : public juce::Component
{
public:
    explicit ControllersEditor (ControllerList& list);
    ~ControllersEditor() override;

    ControllerListBoxModel& getModel() noexcept { return *model; }
    ControllerListBox& getListBox() noexcept { return *listBox; }
    ControllerToolbar& getToolbar() noexcept { return *toolbar; }

    void resized() override;

private:
    std::unique_ptr<ControllerListBoxModel> model;
    std::unique_ptr<ControllerListBox> listBox;
    std::unique_ptr<ControllerToolbar> toolbar;
    std::unique_ptr<vice::VerticalLayoutManager> layout;

    JUCE_DECLARE_NON_COPYABLE (ControllersEditor)
};

/** The panel in which one controller mapping is edited: "Controller" (280 px: the controllers of the list
    and the toolbar) beside "Mappings" (the event mapping editor). The user's choice in the list binds the
    controller; a binding made elsewhere moves the list's selection. Message thread. */
class ControllerMappingEditor
    : public core::Editor<ControllerMapping, ControllerMappingListener, juce::Component>,
      public juce::ChangeListener,
      public babylon::LocalisationListener
{
public:
    explicit ControllerMappingEditor (ControllerList& list);
    ~ControllerMappingEditor() override;

    /** Edits the mapping (null: none): the list selects its controller, and the mappings side and the
        toolbar follow it; always true. */
    bool edit (const core::Ref<ControllerMapping>& mapping) override;

    void controllerChanged (const ControllerMapping* mapping, core::Ref<Controller> controller) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void localisationChanged (const babylon::Localisation* localisation) override;
    void resized() override;

    const core::Ref<ControllerMapping>& getEditedMapping() const noexcept { return editedMapping; }
    EventMappingEditor& getEventMappingEditor() noexcept { return *eventMappingEditor; }
    ControllersEditor& getControllersEditor() noexcept { return *controllersEditor; }
    vice::Frame& getMappingsFrame() noexcept { return *mappingsFrame; }
    vice::Frame& getControllerFrame() noexcept { return *controllerFrame; }

private:
    EventMappingEditor* eventMappingEditor;
    ControllersEditor* controllersEditor;
    std::unique_ptr<vice::HorizontalLayoutManager> layout;
    std::unique_ptr<vice::Frame> mappingsFrame;
    std::unique_ptr<vice::Frame> controllerFrame;
    core::Ref<ControllerMapping> editedMapping;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerMappingEditor)
};

} // namespace control
