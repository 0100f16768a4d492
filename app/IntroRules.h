#pragma once

#include "FormLayout.h"

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <QSize>
#include <QString>
#include <QStringList>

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

    // The files that an intro folder may hold, in the order of the checks.
    // README.txt, the rules for people, and layout.png, the picture of
    // where everything lies, are allowed and not read.
    static const QStringList& FileNames();

    // The room of a row, from its left edge to the window's right edge.
    static constexpr int RowWidth = FormLayout::Form.width() - FormLayout::FirstRow.x();
    static constexpr int MostTextLines = 999;
    static constexpr int MostAboutLines = 12;
    static constexpr int LongestAboutLine = 60;
    static constexpr int LongestCaption = 40;
    static constexpr int SmallestIcon = 32;
    static constexpr QSize BackgroundSize = FormLayout::Background.size();

    // The first thing wrong with the file `name` of an intro folder, whose
    // bytes are `content`.
    QString CheckFile(const QString& name, const QByteArray& content) const;

    // The first thing wrong with the intro folder `folder`: a file that it
    // may not hold first, then the files in the order of FileNames.
    QString CheckFolder(const QString& folder) const;

private:
    QString CheckText(const QByteArray& content) const;
    QString CheckBackground(const QByteArray& content) const;

    QFont rowFont_;
    QRawFont rawFont_;
};
