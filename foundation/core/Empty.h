#pragma once

namespace core
{

/** An empty class, for templates that ask for a base where none is wanted. */
class Empty
{
};

} // namespace core
