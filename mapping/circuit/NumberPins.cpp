/*
 * Explicit instantiation compiles every member of the pin templates here for the listed number
 * types; a pin of another type needs its own line.
 */
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValueArrayPin.h"
#include "mapping/circuit/ValuePin.h"

namespace mapping
{

template class ValuePin<unsigned char>;
template class ValuePin<unsigned short>;
template class ValuePin<int>;
template class ValuePin<double>;

template class Value2Pin<unsigned char>;
template class Value2Pin<unsigned short>;
template class Value2Pin<int>;
template class Value2Pin<double>;

template class ValueArrayPin<int>;
template class ValueArrayPin<double>;

} // namespace mapping
