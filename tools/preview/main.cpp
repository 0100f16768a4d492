// Shows a group's intro folder in the release's window, read at run time
// and again at every saved change, with the music when one is given:
//   divuvad-preview <intro folder> [music.mp3]
// and draws the intro template's picture of the layout:
//   divuvad-preview --layout-picture <file.png>
#include "DisplayChoice.h"
#include "IntroFiles.h"
#include "IntroPreview.h"
#include "JpegPicture.h"
#include "LayoutGuide.h"
#include "MessageOutput.h"
#include "MusicSettings.h"
#include "Application.h"
#include "IntroWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int Usage(const char* why)
{
    std::fprintf(stderr,
                 "divuvad-preview: %s\n"
                 "usage: divuvad-preview <intro folder> [music.mp3]\n"
                 "       divuvad-preview --layout-picture <file.png>\n",
                 why);
    return 2;
}

int DrawLayoutPicture(int argc, char* argv[])
{
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString file = QFile::decodeName(argv[2]);
    const QImage background = JpegPicture(IntroFiles::BuiltIn().File(QStringLiteral("background.jpg"))).Bitmap();
    if (!LayoutGuide::Picture(background).save(file, "PNG")) {
        std::fprintf(stderr, "divuvad-preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--layout-picture") == 0)
        return DrawLayoutPicture(argc, argv);
    if (argc < 2 || argc > 3)
        return Usage(argc < 2 ? "an intro folder is wanted" : "at most an intro folder and a music file are taken");
    const QString folder = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
        return Usage(QStringLiteral("the intro folder %1 does not exist").arg(folder).toUtf8().constData());
    const QString music = argc == 3 ? QFileInfo(QFile::decodeName(argv[2])).absoluteFilePath() : QString();
    if (!music.isEmpty() && !QFileInfo(music).isFile())
        return Usage(QStringLiteral("the music file %1 does not exist").arg(music).toUtf8().constData());

    KeepMessagesOnStandardError();
    const DisplayChoice display = DisplayChoice::Find();
    if (!display.Usable()) {
        std::fprintf(stderr, "divuvad-preview: %s\n", display.Missing().toLocal8Bit().constData());
        return 1;
    }
    display.Apply();

    // The release's folder, as far as the window looks into it: the music
    // under the release's name, and nothing to install.
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) {
        std::fprintf(stderr, "divuvad-preview: cannot make a temporary folder\n");
        return 1;
    }
    if (!music.isEmpty()
        && !QFile::link(music, QDir(programFolder.path()).filePath(QString::fromUtf8(MusicSettings::MusicFileName)))) {
        std::fprintf(stderr, "divuvad-preview: cannot link the music into %s\n",
                     programFolder.path().toUtf8().constData());
        return 1;
    }

    int code = 0;
    {
        int qtArgc = 1;
        Application application(qtArgc, argv);
        std::printf("divuvad-preview: showing %s; %s\n", folder.toUtf8().constData(),
                    IntroPreview::KeysHelp().toUtf8().constData());
        std::fflush(stdout);
        IntroPreview preview(folder, programFolder.path(), !music.isEmpty());
        preview.Window().show();
        code = application.exec();
    }
    return code;
}
