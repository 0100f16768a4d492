#include "MessageOutput.h"
#include "DisplayChoice.h"
#include "ProcessEnd.h"
#include "ProgramFolder.h"
#include "ShippedArchive.h"
#include "Application.h"
#include "IntroWindow.h"

#include <QFileInfo>

#include <cstdio>

int main(int, char* argv[])
{
    KeepMessagesOnStandardError();
    const auto say = [argv](const QString& line) {
        std::fprintf(stderr, "%s: %s\n", QFile::encodeName(QFileInfo(QFile::decodeName(argv[0])).fileName()).constData(),
                     line.toLocal8Bit().constData());
    };
    // Qt has nothing to say without a display, or on a platform it lacks,
    // but an abort.
    DisplayChoice display = DisplayChoice::Find();
    if (!display.Usable()) {
        say(display.Missing());
        return 1;
    }
    if (!display.Note().isEmpty())
        say(display.Note());
    display.Apply();
    int code = 0;
    {
        // The program takes no arguments, and Qt gets none of its own options.
        int argc = 1;
        Application application(argc, argv);
        display.LetGo();
        IntroWindow introWindow(ProgramFolder(), ShippedArchive());
        introWindow.show();
        code = application.exec();
    }
    EndProcess(code);
}
