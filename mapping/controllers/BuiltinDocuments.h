#pragma once

#include <cstddef>

namespace control
{

/** One document delivered with the program, or picture, by its file name in mapping/controllers/resources. */
struct BuiltinDocument
{
    const char* name;
    const char* data;
    int size;
};

/** The delivered documents and pictures, in file-name order. */
const BuiltinDocument* getBuiltinDocuments (size_t& count) noexcept;

/** The delivered file of that name ("APC Mini.mappings", "Padlock.svg"), or null. */
const BuiltinDocument* findBuiltinDocument (const char* name) noexcept;

} // namespace control
