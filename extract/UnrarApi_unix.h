#pragma once

// The UnRAR library's own declarations. Its header needs to be told that it
// is built for a Unix system, and there it defines Windows type names as
// macros, which would clash with Qt's; they are taken back right after, and
// the library's types get names of their own.
#if !defined(_UNIX)
#define _UNIX
#endif
#include <unrar/dll.hpp>
#undef CALLBACK
#undef PASCAL
#undef LONG
#undef HANDLE
#undef LPARAM
#undef UINT
namespace Unrar {
using Handle = void*;
using LParam = long;
using UInt = unsigned int;
} // namespace Unrar
#define UNRAR_CALLBACK
