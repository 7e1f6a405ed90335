/*
 * Turns a browser's XML description into parameters, template texts and components, and styles and
 * places its columns. readCellTemplate yields a template as text, and buildFromText can build a
 * component from such a text by wrapping it and handing it to buildFirstChild. Columns are shown
 * either in a sliding panel or as lists side by side, and layoutColumns serves both. The functions
 * keep no state of their own between calls.
 */
#include "librarywindows/BrowserSupport.h"

#include "library/LibraryEnvironment.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinSource.h"
#include "skin/style/LayoutComponentStyle.h"

#include <cmath>

namespace samples
{
namespace browser_support
{

    void forEachParameter (
        const juce::XmlElement& element,
        const std::function<void (const juce::String&, const juce::String&, const juce::XmlElement&)>& take)
    {
        for (auto* param : element.getChildWithTagNameIterator ("param"))
        {
            // Presence is tested, not content: an empty value still reaches take, while a param
            // lacking either attribute is skipped.
            if (!param->hasAttribute ("name") || !param->hasAttribute ("value"))
                continue;

            const auto feature = param->getStringAttribute ("feature");

            // A param without a feature applies whatever is enabled; one that names a feature is
            // dropped while that feature is off.
            if (feature.isNotEmpty() && !LibraryEnvironment::isEnabled (feature))
                continue;

            take (param->getStringAttribute ("name"), param->getStringAttribute ("value"), *param);
        }
    }

    juce::String readCellTemplate (const juce::XmlElement& step)
    {
        // Only the first cellTemplate counts, and of its children the first that is a tag; that
        // child is returned as XML text.
        if (auto* cell = step.getChildByName ("cellTemplate"))
            for (auto* child : cell->getChildIterator())
                if (!child->isTextElement())
                    return child->toString();

        return {};
    }

    juce::StringArray splitList (const juce::String& value)
    {
        // Tokens are not trimmed: "a, b" gives "a" and " b". Newline acts as the quote character,
        // so a comma between two newlines does not split.
        juce::StringArray tokens;
        tokens.addTokens (value, ",", "\n");
        return tokens;
    }

    bool readFlag (const juce::String& value)
    {
        // Only the first character after leading blanks decides: " Yes" is true, "on" is false. An
        // empty text gives a null character here and so reads as false.
        const auto first = value.trimStart()[0];
        return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
    }

    void applyListBackground (juce::Component& browser, const maquillage::LayoutComponentStyle& style)
    {
        if (!style.backgroundColor.isSet())
            return;

        const auto colour = style.backgroundColor.getColour();
        browser.setColour (juce::ListBox::backgroundColourId, colour);
        // The look and feel is changed too, so the colour also reaches lists that share it and set
        // none of their own.
        browser.getLookAndFeel().setColour (juce::ListBox::backgroundColourId, colour);
    }

    std::unique_ptr<vice::SlidingPanelComponent>
    makeColumnPanel (const maquillage::LayoutComponentStyle& style, maquillage::SkinSource* source,
                     vice::SlidingPanelComponent::Listener& listener)
    {
        auto panel =
            std::make_unique<vice::SlidingPanelComponent> (vice::SlidingPanelComponent::Style::titled);
        panel->setAnimationDuration (200);
        panel->addListener (&listener);

        auto* back = new juce::DrawableButton ("Previous", juce::DrawableButton::ImageFitted);

        if (source != nullptr && style.buttonNormal.getValue().isNotEmpty())
            if (auto drawable = source->loadDrawable (style.buttonNormal.getValue()))
                back->setImages (drawable.get());

        panel->setPreviousButton (back);
        panel->setTitleFont (juce::Font (20.0f, juce::Font::plain));
        return panel;
    }

    void layoutColumns (juce::Component& browser, vice::SlidingPanelComponent* panel,
                        const juce::Array<juce::Component*>& lists)
    {
        // With a panel, only its bounds are set here; the lists are left alone.
        if (panel != nullptr)
        {
            panel->setBounds (browser.getLocalBounds());
            return;
        }

        if (lists.isEmpty())
            return;

        // Rounded to the nearest pixel, so the columns may miss the full width slightly: 800 over
        // 3 lists gives 267 each, at 0, 267 and 534, ending at 801.
        const auto width = static_cast<int> (
            std::nearbyint (static_cast<double> (browser.getWidth()) / static_cast<double> (lists.size())));

        // A list with another parent is not moved but still uses up its slot, so the others keep
        // their positions.
        for (int i = 0; i < lists.size(); ++i)
            if (lists[i]->getParentComponent() == &browser)
                lists[i]->setBounds (i * width, 0, width, browser.getHeight());
    }

    std::unique_ptr<maquillage::LayoutComponent> buildFirstChild (const juce::XmlElement& wrapper)
    {
        auto* manager = maquillage::LayoutManager::getInstance();

        if (manager == nullptr)
            return {};

        // A child that the manager cannot build is passed over, so the result is the first one
        // that builds, or null when none does.
        for (auto* child : wrapper.getChildIterator())
            if (!child->isTextElement())
                if (auto built = manager->buildDetachedComponent (*child))
                    return built;

        return {};
    }

    std::unique_ptr<maquillage::LayoutComponent> buildFromText (const juce::String& text)
    {
        juce::String error;
        // XML allows a single root element, so the wrapper lets the text hold several elements. A
        // text that does not parse gives null, and the error message is dropped.
        auto wrapper = maquillage::SkinDocumentParser::parse ("<block>" + text + "</block>", error);
        return wrapper != nullptr ? buildFirstChild (*wrapper) : nullptr;
    }

    juce::String escapeForScript (const juce::String& text)
    {
        juce::String escaped;
        escaped.preallocateBytes (text.getNumBytesAsUTF8() + 8);

        for (auto p = text.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            // Both kinds of quote are escaped, so the result can stand in a literal delimited by
            // either.
            switch (c)
            {
            case '\\':
                escaped << "\\\\";
                break;
            case '"':
                escaped << "\\\"";
                break;
            case '\'':
                escaped << "\\u0027";
                break;
            case '\n':
                escaped << "\\n";
                break;
            case '\r':
                escaped << "\\r";
                break;
            case '\t':
                escaped << "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f || c == 0x2028 || c == 0x2029)
                    escaped << "\\u" << juce::String::toHexString (static_cast<int> (c)).paddedLeft ('0', 4);
                else
                    escaped << juce::String::charToString (c);
            }
        }

        return escaped;
    }

} // namespace browser_support
} // namespace samples
