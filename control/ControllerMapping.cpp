#include "control/ControllerMapping.h"

namespace control
{

ControllerMapping::ControllerMapping (EventMappingSet* inputSet, OutputMappingSet* outputSet,
                                      AliasTranslator* translator)
    : inputMappings (inputSet), outputMappings (outputSet), aliasTranslator (translator)
{
    jassert (inputSet != nullptr);
}

ControllerMapping::~ControllerMapping()
{
    inputMappings.reset();
    outputMappings.reset();
}

} // namespace control
