#pragma once

#include "UnrarLibrary.h"

#include <string>

// Gives an opened archive its password (UTF-8), in the form that the
// system's UnRAR library reads as it is. Where the library's narrow form
// would mangle it, the password goes in when the library asks for it in
// wide form, through the extraction's callback; that system's file says why.
// It checks nothing.
void HandOverPassword(UnrarLibrary& library, Unrar::Handle handle, std::string& password);
