// The operations of the back-end record's filter facet (declared with the record in dsp/).

#include "dsp/IIRFilterFactory.h"

#include "effects/IIRFilterGeneric.h"
#include "dsp/Backend.h"

namespace brx
{

IIRFilter* IIRFilterFactory::create (IIRFilterFactory& facet, IIRFilterDesc* descriptor)
{
    // Only the plain engine exists here; it also runs what the accelerated engine ran.
    if (Backend::currentKind() < 0)
        return nullptr;

    IIRFilterDesc unset;
    if (descriptor != nullptr)
        IIRFilterDesc::computeCoefficients (facet, *descriptor);
    else
        descriptor = &unset;

    auto* filter = new IIRFilterGeneric();
    filter->setDescriptor (*descriptor);
    return filter;
}

void IIRFilterFactory::setDescriptor (IIRFilterFactory&, IIRFilter& filter, const IIRFilterDesc& descriptor)
{
    filter.setDescriptor (descriptor);
}

void IIRFilterFactory::destroy (IIRFilterFactory&, IIRFilter*& filter)
{
    if (filter == nullptr)
        return;

    filter->release();
    delete filter;
    filter = nullptr;
}

} // namespace brx
