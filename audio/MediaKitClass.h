#pragma once

#include <cstring>

namespace media
{

/** `object` seen as the class the media layer's run-time query names `className`, or null. */
template <typename Own, typename Base> Own* asMediaClass (Base* object, const char* className) noexcept
{
    return object != nullptr && std::strcmp (object->getClassName(), className) == 0
               ? static_cast<Own*> (object)
               : nullptr;
}

} // namespace media
