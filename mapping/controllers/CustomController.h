#pragma once

#include "control/Controller.h"
#include "control/XmlControllerDocument.h"

namespace control
{

/** A controller of the user's, backed by a document file in the controller folder of its kind. Message
    thread. */
class CustomController : public virtual Controller
{
public:
    /** The document on the file (see XmlControllerDocument). */
    CustomController (const juce::File& file, int kind, bool kindOnly);

    ControllerDocument* getDocument() override { return &document; }
    XmlControllerDocument& getXmlDocument() noexcept { return document; }
    bool isReadOnly() const override { return false; }

    /** Draws the icon within the area, centred, never enlarged. */
    void paintIcon (juce::Graphics& g, const juce::Rectangle<int>& area) override;

private:
    XmlControllerDocument document;
};

} // namespace control
