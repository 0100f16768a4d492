#include "Interruption.h"

// A Windows GUI program gets no requests of this kind: it is ended from
// outside by TerminateProcess, which cannot be held off, like SIGKILL, and
// a second install replaces what it left.
Interruption::Interruption() = default;

Interruption::~Interruption() = default;

bool Interruption::Asked()
{
    return false;
}

void Interruption::EndIfAsked()
{
}
