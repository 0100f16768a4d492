/*
 * Flushes the C output streams first, since quick_exit skips static destructors.
 */
#include "ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void EndProcess(int code)
{
    std::fflush(nullptr);
    std::quick_exit(code);
}
