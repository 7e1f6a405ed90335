#pragma once

namespace maquillage
{

/** A parent of widgets that wants to know when a child's drawn content changed (a skin tree node takes a
    new snapshot for its mirrors). A widget tells its parent when the parent is one. Message thread. */
class ContentChangedReceiver
{
public:
    virtual ~ContentChangedReceiver() = default;

    /** A child's drawn content changed. Message thread. */
    virtual void childContentChanged() = 0;
};

} // namespace maquillage
