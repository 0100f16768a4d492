#include "PasswordHandOver.h"

// RARSetPassword reads its bytes in the ANSI code page, where the UTF-8 of
// a password beyond ASCII is another password. Given none, the library asks
// the callback with UCM_NEEDPASSWORDW when it first meets an encrypted
// header or file, and the callback answers in UTF-16, as the library keeps
// it; so nothing is handed over here.
void HandOverPassword(UnrarLibrary&, Unrar::Handle, std::string&)
{
}
