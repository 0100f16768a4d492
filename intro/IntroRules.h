#pragma once

#include "WindowLayout.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

// The rules for a group's intro folder: which files it may hold and what
// each must be for the program to show it as it shows the default. Each
// check gives the first thing wrong as one sentence that names the file,
// the line and column where there is one, what is wrong and what would be
// right; an empty string when the file is fine. It measures text in the
// rows' font and decodes the background with the program's own decoder, so
// that what it lets through is what the window shows. It shows nothing and
// changes no file.
class IntroRules {
public:
    // The rows are measured in `rowFont`, the font that the window gives
    // them; a QGuiApplication must exist.
    explicit IntroRules(const QFont& rowFont);

    // The files that an intro folder may hold, in the order of the checks,
    // as IntroFileNames.inc lists them. README.txt, the rules for people,
    // and layout.png, the picture of where everything lies, are allowed and
    // not read.
    static const QStringList& FileNames();

    // The room of a row, from its left edge to the window's right edge.
    static constexpr int RowWidth = WindowLayout::Window.width() - WindowLayout::FirstRow.x();
    static constexpr int MostTextLines = 999;
    static constexpr int MostAboutLines = 12;
    static constexpr int LongestAboutLine = 60;
    static constexpr int LongestCaption = 40;
    static constexpr int SmallestIcon = 32;
    static constexpr QSize BackgroundSize = WindowLayout::Background.size();
    // Limits that no real file of an intro comes near, so that a mistaken
    // file costs neither the build's memory nor the program's. cmake/
    // IntroFolder.cmake holds the same byte limits for a build by hand, and
    // tst_intro_rules holds the two the same.
    static constexpr qint64 LargestTextFile = qint64(1) << 20;
    static constexpr qint64 LargestPictureFile = qint64(8) << 20;
    static constexpr qint64 LargestButtonFile = qint64(1) << 20;
    // X11 takes an icon of at most 16 MiB in one request; the window is
    // given the icon in the sizes a desktop asks for, made from this.
    static constexpr int LargestIcon = 1024;

    // The size of a button's two pictures, the normal one and the one under
    // the mouse, named by the button's word. A group's must have the size
    // of the default, which tools/assetgen draws at these sizes.
    struct ButtonPicture {
        const char* button;
        QSize size;
    };
    static constexpr std::array<ButtonPicture, 3> ButtonPictures{{
        {"install", QSize(79, 35)},
        {"about", QSize(73, 36)},
        {"exit", QSize(50, 33)},
    }};
    // The size that the button picture `name` (install.bmp,
    // about_hover.bmp, ...) must have; an empty size for another name.
    static QSize ButtonPictureSize(const QString& name);

    // The most bytes that the file `name` of an intro may hold.
    static qint64 LargestFile(const QString& name);

    // The first thing wrong with the file `name` of an intro folder, whose
    // bytes are `content`. Where `background` is given and background.jpg
    // passes, it receives the picture as the check decoded it, so that a
    // caller that reads its pixels does not decode it again.
    QString CheckFile(const QString& name, const QByteArray& content, QImage* background = nullptr) const;

    // The first thing wrong with the intro folder `folder`: a file that it
    // may not hold first, then the files in the order of FileNames. Where
    // `background` is given and the folder passes, it receives the
    // folder's background.jpg as the check decoded it, or a null picture
    // where the folder holds none.
    QString CheckFolder(const QString& folder, QImage* background = nullptr) const;

    // Warnings, which refuse nothing, for a folder that CheckFolder takes:
    // for about.txt and caption.txt, every character that `plainFont`
    // lacks, with where it first stands. The boxes draw in the system's
    // font, and a plain desktop may have no font with more characters than
    // `plainFont` (DejaVu Sans, in the checker), so such a character may
    // show as an empty box.
    static QStringList FontWarnings(const QString& folder, const QRawFont& plainFont);

private:
    QString CheckText(const QByteArray& content) const;
    QString CheckBackground(const QByteArray& content, QImage* background) const;

    QFont rowFont_;
    QRawFont rawFont_;
};
