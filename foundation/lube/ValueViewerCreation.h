#pragma once

namespace lube
{

class Value;
class ValueViewer;

/** A new viewer for the value, owned by the caller and not yet viewing: a presentable viewer for a
    presentable type, else a display-text viewer, else a text-form viewer, else null. Message thread
    only. */
[[nodiscard]] ValueViewer* createValueViewer (const Value& value);

} // namespace lube
