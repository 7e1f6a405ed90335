#include "midi/MidiControllerMappingEditor.h"

namespace midi
{

std::atomic<int> MidiControllerMappingEditor::instanceCount{0};

namespace
{
    control::ControllerList& listFor (std::unique_ptr<MidiControllerList>& ownList)
    {
        if (auto* list = MidiControllerList::getInstance())
            return *list;
        ownList = std::make_unique<MidiControllerList>();
        return *ownList;
    }
} // namespace

MidiControllerMappingEditor::MidiControllerMappingEditor()
    : genericEditor (std::make_unique<control::ControllerMappingEditor> (listFor (ownList))),
      status (new MidiControllerStatus()),
      deviceFrame (std::make_unique<vice::Frame> (status, TRANS ("Device"))),
      takeOver (new MidiControllerTakeOverTriggers()),
      takeOverFrame (std::make_unique<vice::Frame> (takeOver, TRANS ("Take-Over Batch"))),
      topRow (new vice::HorizontalLayoutManager()), layout (std::make_unique<vice::VerticalLayoutManager>())
{
    ++instanceCount;
    addAndMakeVisible (*genericEditor);
    addAndMakeVisible (*deviceFrame);
    addAndMakeVisible (*takeOverFrame);
    layout->addLayout (topRow, topRowHeight);
    layout->addFlexibleComponent (genericEditor.get());
}

MidiControllerMappingEditor::~MidiControllerMappingEditor()
{
    unbind();
    topRow->clear();
    layout->clear();
    layout.reset();
    takeOverFrame.reset();
    deviceFrame.reset();
    genericEditor.reset();
    --instanceCount;
}

void MidiControllerMappingEditor::unbind()
{
    if (model == nullptr)
        return;

    model->removeListener (this);
    for (const auto& [source, target] : wiring())
        source->disconnect (target);
    model->getHiResPin().removeListener (this);
    genericEditor->stopEditing();
    status->setDeviceName ({});
    model = nullptr;
}

std::array<std::pair<mapping::ChipPin*, mapping::ChipPin*>, 6> MidiControllerMappingEditor::wiring() const
{
    return {{{&status->getMidiInPin(), &model->getMidiInputEnablingPin()},
             {&status->getMidiOutPin(), &model->getMidiOutputEnablingPin()},
             {&status->getHiResPin(), &model->getHiResPin()},
             {&model->getPlugStatePin(), &status->getPluggedPin()},
             {&takeOver->getNoTakeOverPin(), &model->getNoTakeOverPin()},
             {&takeOver->getAllTakeOverPin(), &model->getAllTakeOverPin()}}};
}

bool MidiControllerMappingEditor::edit (const core::Ref<MidiControllerMapping>& mapping)
{
    unbind();
    if (mapping == nullptr)
        return true;

    model = mapping;
    model->addListener (this);
    status->setDeviceName (model->getMidiInputPin().value());

    for (const auto& [source, target] : wiring())
        source->connect (target);
    model->getHiResPin().addListener (this);

    status->getPluggedPin().setValue (model->isPlugged());
    showToggles();
    genericEditor->edit (core::Ref<control::ControllerMapping> (model.get()));
    return true;
}

bool MidiControllerMappingEditor::isLocked() const
{
    const auto controller = model != nullptr ? model->getController() : nullptr;
    return controller == nullptr || controller->isReadOnly();
}

void MidiControllerMappingEditor::showToggles()
{
    status->setToggles (model->getMidiInputEnablingPin().getValue(),
                        model->getMidiOutputEnablingPin().getValue(), model->getHiResPin().getValue(),
                        isLocked());
}

void MidiControllerMappingEditor::controllerChanged (const control::ControllerMapping*,
                                                     core::Ref<control::Controller>)
{
    if (model == nullptr)
        return;
    showToggles();
    takeOver->setLocked (isLocked());
}

void MidiControllerMappingEditor::pinTraversed (const mapping::ChipPin* pin)
{
    if (model != nullptr && pin == &model->getHiResPin())
        status->getHiResFeedbackPin().setValue (model->getHiResPin().getValue());
}

void MidiControllerMappingEditor::localisationChanged (const babylon::Localisation*)
{
    deviceFrame->setTitle (TRANS ("Device"));
    takeOverFrame->setTitle (TRANS ("Take-Over"));
}

void MidiControllerMappingEditor::resized()
{
    topRow->clear();
    topRow->addComponent (deviceFrame.get(), 31 * getWidth() / 48);
    topRow->addFlexibleComponent (takeOverFrame.get());
    layout->layoutComponents (getLocalBounds());
}

} // namespace midi
