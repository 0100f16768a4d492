#pragma once

// The UnRAR library's own declarations. On Windows its header is written
// for the system as it is: it takes Windows' own type names and calling
// convention from the system's header, which comes first. Of that header's
// macros, MessageBox would rename the program's own function of that name,
// so it is taken back. The library's types get the names that the rest of
// the program uses on every system.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef MessageBox

#include <unrar/dll.hpp>
namespace Unrar {
using Handle = HANDLE;
using LParam = LPARAM;
using UInt = UINT;
} // namespace Unrar
#define UNRAR_CALLBACK CALLBACK
