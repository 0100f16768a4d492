#include "MessageOutput.h"

// Qt writes its messages to the standard error stream here by itself.
void KeepMessagesOnStandardError()
{
}
