#include "PasswordHandOver.h"

// The library reads the narrow password in the C library's character type,
// which is UTF-8 from the start (UseUtf8FileNames).
void HandOverPassword(UnrarLibrary& library, Unrar::Handle handle, std::string& password)
{
    if (!password.empty())
        library.SetPassword(handle, password.data());
}
