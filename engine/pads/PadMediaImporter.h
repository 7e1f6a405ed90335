#pragma once

#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"

namespace torvane_engine
{

/** The library's import and analysis jobs as a pad reaches them: the Session's Collection. */
using PadMediaImporter = CollectionInterface;

} // namespace torvane_engine
