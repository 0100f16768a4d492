// Tells whether the program can show a group's intro folder, by the
// program's own rules and in its own font: prints what is wrong with the
// first bad file and exits with 1, or says that the folder is fine, after
// warnings, on standard error, for each character of the boxes' texts that a
// plain desktop's font lacks and for the rows that are hard to read on the
// background picture. It also tells the intro's rules to the tools that do
// not compile them: the names of an intro's files, one a line, and the
// template's README.txt, written from the rules.
//   divuvad-checkintro <intro folder>
//   divuvad-checkintro --files
//   divuvad-checkintro --template-readme <file>
#include "IntroRules.h"
#include "RowContrast.h"
#include "RowFont.h"
#include "TemplateReadme.h"

#include <QImage>
#include <QGuiApplication>
#include <QRawFont>
#include <QSaveFile>

#include <cstdio>

namespace {

// Qt's own notices (a missing runtime folder and the like) are no verdict on
// the intro; the packer shows what this tool prints, and only that.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(Quiet);
    // The fonts need a GUI application, never a display. The offscreen
    // platform reads the fonts as the program's own platform does, through
    // fontconfig; the minimal one, which a caller may have set, does not.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 2 && arguments.at(1) == u"--files") {
        for (const QString& name : IntroRules::FileNames())
            std::printf("%s\n", name.toUtf8().constData());
        return 0;
    }
    if (arguments.size() == 3 && arguments.at(1) == u"--template-readme") {
        QSaveFile readme(arguments.at(2));
        if (!readme.open(QIODevice::WriteOnly) || readme.write(TemplateReadme::Text()) < 0 || !readme.commit()) {
            std::fprintf(stderr, "cannot write %s: %s\n", arguments.at(2).toUtf8().constData(),
                         readme.errorString().toUtf8().constData());
            return 1;
        }
        return 0;
    }
    if (arguments.size() != 2 || arguments.at(1).startsWith(u"--")) {
        std::fprintf(stderr, "usage: divuvad-checkintro <intro folder>\n"
                             "       divuvad-checkintro --files\n"
                             "       divuvad-checkintro --template-readme <file>\n");
        return 2;
    }
    const IntroRules rules(RowFont::Font());
    QImage background;
    const QString fault = rules.CheckFolder(arguments.at(1), &background);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        return 1;
    }
    // A plain desktop's font; the build machine has it (fonts-dejavu-core).
    const QRawFont plainFont(QStringLiteral(DIVUVAD_PLAIN_FONT_FILE), 12);
    if (!plainFont.isValid())
        std::fprintf(stderr, "warning: %s cannot be read; the texts of the boxes are checked against no font\n",
                     DIVUVAD_PLAIN_FONT_FILE);
    else
        for (const QString& warning : IntroRules::FontWarnings(arguments.at(1), plainFont))
            std::fprintf(stderr, "warning: %s\n", warning.toUtf8().constData());
    // A group's own picture, as the check decoded it.
    if (!background.isNull()) {
        const QString warning = RowContrast::Warning(background);
        if (!warning.isEmpty())
            std::fprintf(stderr, "warning: %s\n", warning.toUtf8().constData());
    }
    std::printf("the intro folder %s is fine\n", arguments.at(1).toUtf8().constData());
    return 0;
}
