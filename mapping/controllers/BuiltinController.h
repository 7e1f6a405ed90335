#pragma once

#include "control/Controller.h"
#include "control/XmlControllerDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{

/** A controller made from a document embedded in the program: read-only, never saved, marked in lists
    by a padlock. Message thread. */
class BuiltinController : public virtual Controller
{
public:
    /** The document of the embedded UTF-8 text. */
    BuiltinController (const char* data, int size);

    ControllerDocument* getDocument() override { return &document; }
    bool isReadOnly() const override { return true; }

    /** Draws the icon within the square of the area's width at the area's corner, never enlarged. */
    void paintIcon (juce::Graphics& g, const juce::Rectangle<int>& area) override;

    /** Draws the padlock over the whole area. */
    void paintBadge (juce::Graphics& g, const juce::Rectangle<int>& area) override;

private:
    XmlControllerDocument document;
    std::unique_ptr<juce::Drawable> badge;
};

} // namespace control
