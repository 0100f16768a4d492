#include "MessageOutput.h"
#include "ProcessEnd.h"
#include "ProgramFolder.h"
#include "ShippedArchive.h"
#include "TApplication.h"
#include "TForm1.h"

int main(int, char* argv[])
{
    KeepMessagesOnStandardError();
    int code = 0;
    {
        // The program takes no arguments, and Qt gets none of its own options.
        int argc = 1;
        TApplication application(argc, argv);
        TForm1 form(ProgramFolder(), ShippedArchive());
        form.show();
        code = application.exec();
    }
    EndProcess(code);
}
