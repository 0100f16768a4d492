/*
 * Replaces a character type other than UTF-8, leaving number and date formats alone.
 */
#include "Utf8FileNames.h"

#include <clocale>
#include <cstring>

#include <langinfo.h>

void UseUtf8FileNames()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}
