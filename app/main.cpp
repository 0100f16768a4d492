#include "ProgramFolder.h"
#include "TApplication.h"
#include "TForm1.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    TForm1 form(ProgramFolder());
    form.show();
    return application.exec();
}
