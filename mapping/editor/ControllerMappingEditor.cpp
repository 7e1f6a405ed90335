/*
 * Puts the controller list and the event mappings side by side for one edited mapping and keeps
 * them in step. A choice in the list box arrives as a change message and binds the controller to
 * the mapping; a binding made elsewhere arrives through the mapping's listener and moves the
 * selection quietly, so the two paths do not feed each other. The parts refer to one another, so
 * both destructors take them down in a set order.
 */
#include "mapping/editor/ControllerMappingEditor.h"

namespace control
{

ControllersEditor::ControllersEditor (ControllerList& list)
    : model (std::make_unique<ControllerListBoxModel> (list)),
      listBox (std::make_unique<ControllerListBox> (list, *model)),
      toolbar (std::make_unique<ControllerToolbar> (list, *model, *listBox)),
      layout (std::make_unique<vice::VerticalLayoutManager>())
{
    addAndMakeVisible (*listBox);
    addAndMakeVisible (*toolbar);
    layout->setGaps (4, 4);
    layout->addFlexibleComponent (listBox.get());
    layout->addComponent (toolbar.get(), 50);
}

ControllersEditor::~ControllersEditor()
{
    layout.reset();
    // The toolbar refers to the box and the model, and the box unregisters from the model in its
    // destructor, so the users go before what they use.
    toolbar.reset();
    listBox.reset();
    model.reset();
}

void ControllersEditor::resized()
{
    layout->layoutComponents (getLocalBounds());
}

ControllerMappingEditor::ControllerMappingEditor (ControllerList& list)
    : eventMappingEditor (new EventMappingEditor()), controllersEditor (new ControllersEditor (list)),
      layout (std::make_unique<vice::HorizontalLayoutManager>())
{
    mappingsFrame = std::make_unique<vice::Frame> (eventMappingEditor, TRANS ("Mappings"));
    addAndMakeVisible (*mappingsFrame);
    controllerFrame = std::make_unique<vice::Frame> (controllersEditor, TRANS ("Controller"));
    addAndMakeVisible (*controllerFrame);

    layout->addComponent (controllerFrame.get(), 280);
    layout->addFlexibleComponent (mappingsFrame.get());

    controllersEditor->getListBox().addChangeListener (this);
}

ControllerMappingEditor::~ControllerMappingEditor()
{
    // The calls through the two raw pointers come first, while the frames built around those
    // editors still exist.
    controllersEditor->getListBox().removeChangeListener (this);
    if (editedMapping != nullptr)
        editedMapping->removeListener (this);
    eventMappingEditor->setControllerMapping ({});
    controllersEditor->getToolbar().setControllerMapping ({});
    layout.reset();
    mappingsFrame.reset();
    controllerFrame.reset();
    editedMapping = nullptr;
}

bool ControllerMappingEditor::edit (const core::Ref<ControllerMapping>& mapping)
{
    if (editedMapping != nullptr)
        editedMapping->removeListener (this);

    editedMapping = mapping;

    if (editedMapping != nullptr)
    {
        // Selected quietly, so that showing the mapping's present controller does not bind it
        // again as a user's choice.
        if (const auto controller = editedMapping->getController(); controller != nullptr)
            controllersEditor->getListBox().selectController (controller);
        editedMapping->addListener (this);
    }

    eventMappingEditor->setControllerMapping (editedMapping);
    controllersEditor->getToolbar().setControllerMapping (editedMapping);
    return true;
}

void ControllerMappingEditor::controllerChanged (const ControllerMapping*, core::Ref<Controller> controller)
{
    controllersEditor->getListBox().selectController (controller);
    // The same mapping is handed over again for its new controller. The toolbar needs no call,
    // since its buttons listen to the mapping themselves.
    eventMappingEditor->setControllerMapping (editedMapping);
}

void ControllerMappingEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (editedMapping == nullptr)
        return;

    // A reference of its own, so that both calls below reach the same mapping even if a listener
    // makes this edit another one in between.
    const core::Ref<ControllerMapping> mapping (editedMapping);
    // Set before the controller, so that the flag is already right when the mapping's listeners
    // hear of the new binding.
    mapping->setChosenByUser (controllersEditor->getModel().wasClicked());
    mapping->setController (controllersEditor->getListBox().getSelectedController());
}

void ControllerMappingEditor::localisationChanged (const babylon::Localisation*)
{
    mappingsFrame->setTitle (TRANS ("Mappings"));
    controllerFrame->setTitle (TRANS ("Controller"));
}

void ControllerMappingEditor::resized()
{
    layout->layoutComponents (getLocalBounds());
}

} // namespace control
