#include "skin/layout/SkinDocumentParser.h"

#include "skin/layout/DeveloperConsole.h"

#include <expat.h>

#include <vector>

namespace maquillage
{
namespace
{
    struct ExpatState
    {
        XML_Parser parser = nullptr;
        std::vector<juce::String> open;
        bool tooDeep = false;
        int tooDeepLine = 0;
    };

    void XMLCALL startElement (void* data, const XML_Char* name, const XML_Char**)
    {
        auto& state = *static_cast<ExpatState*> (data);
        state.open.emplace_back (juce::CharPointer_UTF8 (name));

        if ((int)state.open.size() > SkinDocumentParser::kMaxDepth)
        {
            state.tooDeep = true;
            state.tooDeepLine = (int)XML_GetCurrentLineNumber (state.parser);
            XML_StopParser (state.parser, XML_FALSE);
        }
    }

    void XMLCALL endElement (void* data, const XML_Char*)
    {
        auto& state = *static_cast<ExpatState*> (data);

        if (!state.open.empty())
            state.open.pop_back();
    }

    // Undefined entities are skipped, as JUCE's parser does: an external subset that parses to nothing makes
    // expat hand them to the skipped-entity handler instead of failing.
    int XMLCALL externalEntity (XML_Parser parser, const XML_Char* context, const XML_Char*, const XML_Char*,
                                const XML_Char*)
    {
        auto sub = XML_ExternalEntityParserCreate (parser, context, nullptr);

        if (sub == nullptr)
            return XML_STATUS_ERROR;

        auto status = XML_Parse (sub, "", 0, XML_TRUE);
        XML_ParserFree (sub);
        return status == XML_STATUS_ERROR ? XML_STATUS_ERROR : XML_STATUS_OK;
    }

    void XMLCALL skippedEntity (void*, const XML_Char*, int) {}

} // namespace

SkinDocumentParser::Survey SkinDocumentParser::survey (const juce::String& text)
{
    Survey result;
    ExpatState state;
    state.parser = XML_ParserCreate ("UTF-8");

    if (state.parser == nullptr)
        return result;

    XML_SetUserData (state.parser, &state);
    XML_SetElementHandler (state.parser, startElement, endElement);
    XML_SetParamEntityParsing (state.parser, XML_PARAM_ENTITY_PARSING_UNLESS_STANDALONE);
    XML_UseForeignDTD (state.parser, XML_TRUE);
    XML_SetExternalEntityRefHandler (state.parser, externalEntity);
    XML_SetSkippedEntityHandler (state.parser, skippedEntity);

    const auto utf8 = text.toRawUTF8();
    const auto size = (int)text.getNumBytesAsUTF8();
    const auto status = XML_Parse (state.parser, utf8, size, XML_TRUE);

    if (state.tooDeep)
    {
        result.failed = true;
        result.tooDeep = true;
        result.line = state.tooDeepLine;
        result.element = state.open.size() > 1 ? state.open[state.open.size() - 2] : juce::String();
        result.expatError = "nesting deeper than " + juce::String (kMaxDepth) + " elements";
    }
    else if (status == XML_STATUS_ERROR)
    {
        result.failed = true;
        result.line = (int)XML_GetCurrentLineNumber (state.parser);
        result.element = state.open.empty() ? juce::String() : state.open.back();
        result.expatError = juce::CharPointer_UTF8 (XML_ErrorString (XML_GetErrorCode (state.parser)));
    }

    XML_ParserFree (state.parser);
    return result;
}

std::unique_ptr<juce::XmlElement> SkinDocumentParser::parse (const juce::String& text, juce::String& error)
{
    error.clear();
    const auto found = survey (text);

    auto located = [&found] (const juce::String& message)
    {
        juce::String where = "line " + juce::String (found.line);

        if (found.element.isNotEmpty())
            where << ", in <" << found.element << ">";

        return where + ": " + message;
    };

    if (found.tooDeep)
    {
        error = located (found.expatError);
        return {};
    }

    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();

    if (root != nullptr)
        return root;

    auto message = document.getLastParseError();

    if (message.isEmpty())
        message = "no root element";

    error = found.failed ? located (message) : message;
    return {};
}

std::unique_ptr<juce::XmlElement> SkinDocumentParser::parseAndLog (const juce::String& text,
                                                                   const juce::String& name)
{
    juce::String error;
    auto root = parse (text, error);

    if (root == nullptr)
        DeveloperConsole::logLine (name + ", " + error, 4);

    return root;
}

} // namespace maquillage
