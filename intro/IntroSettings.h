#pragma once

#include <QByteArrayView>
#include <QString>

// The intro that a build gives the program: the files of a group's intro
// folder, each built in, and the default for each file the folder lacks.
// The texts are kept as the files' bytes, so that the program splits them
// into lines by the same rules that the intro's check applies. It reads no
// file at run time and checks nothing.
namespace IntroSettings {

// text.txt: the announcement that the typewriter types.
QByteArrayView TextFile();
// about.txt: the About box's text.
QByteArrayView AboutFile();
// caption.txt: the caption of the success box.
QByteArrayView CaptionFile();

// The resource that holds a picture of the intro, by its name in an intro
// folder: background.jpg, icon.png or one of the six button bitmaps.
QString Picture(QStringView fileName);

// The resource that holds the intro's icon scaled to `side` pixels, one of
// IconSizes::Sides; the build scales it, so the start only loads it.
QString IconFile(int side);

} // namespace IntroSettings
