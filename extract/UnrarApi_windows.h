#pragma once

// The UnRAR library's own declarations. On Windows its header is written
// for the system as it is: it takes Windows' own type names and calling
// convention from the system's header, which comes first. The library's
// types get the names that the rest of the program uses on every system.
#include <windows.h>

#include <unrar/dll.hpp>
namespace Unrar {
using Handle = HANDLE;
using LParam = LPARAM;
using UInt = UINT;
} // namespace Unrar
#define UNRAR_CALLBACK CALLBACK
