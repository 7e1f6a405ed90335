#pragma once

namespace control::keyboard_documents
{

/** The circuit documents of the eight keyboard presets, in the graph format of the mapping circuits. */
extern const char* const triggerButton;
extern const char* const holderButton;
extern const char* const togglerButton;
extern const char* const incDecButton;
extern const char* const incButton;
extern const char* const decButton;
extern const char* const directButton;
extern const char* const directIntegerButton;

} // namespace control::keyboard_documents
