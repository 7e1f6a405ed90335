#pragma once

namespace brx
{

class IIRFilter;
class IIRFilterDesc;

/** The back-end record's filter facet (brx::Backend::factory): filters are created, loaded and destroyed only
    through it, so that design and engine always come from the back end chosen at start-up. It carries no
    data. The operations live with the filters (the effects library). */
class IIRFilterFactory
{
public:
    /** Designs `descriptor` (when given) and answers a new filter loaded from it, or null when no back end
       was chosen. A filter made without a descriptor is not ready and passes audio unchanged. Any thread but
       the audio thread; allocates. */
    static IIRFilter* create (IIRFilterFactory& facet, IIRFilterDesc* descriptor);

    /** Loads a designed descriptor into the filter without designing it. Owner's thread; allocates only when
        the number of sections changes. */
    static void setDescriptor (IIRFilterFactory& facet, IIRFilter& filter, const IIRFilterDesc& descriptor);

    /** Releases and deletes the filter and nulls the pointer; null does nothing. Owner's thread. */
    static void destroy (IIRFilterFactory& facet, IIRFilter*& filter);
};

} // namespace brx
