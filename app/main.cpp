#include "MessageOutput.h"
#include "DisplayChoice.h"
#include "ProcessEnd.h"
#include "ProgramFolder.h"
#include "ShippedArchive.h"
#include "TApplication.h"
#include "TForm1.h"

#include <QFileInfo>

#include <cstdio>

int main(int, char* argv[])
{
    KeepMessagesOnStandardError();
    // Qt has nothing to say without a display but an abort.
    const DisplayChoice display = DisplayChoice::Find();
    if (!display.Usable()) {
        std::fprintf(stderr, "%s: %s\n", QFile::encodeName(QFileInfo(QFile::decodeName(argv[0])).fileName()).constData(),
                     display.Missing().toLocal8Bit().constData());
        return 1;
    }
    display.Apply();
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
