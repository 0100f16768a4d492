#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

// Splits the bytes of a text file into its lines, as an editor shows them: a
// UTF-8 byte order mark at the start is dropped, a line ends at "\n" or
// "\r\n", and the line break at the end of the last line starts no line of
// its own, so an empty line in the middle or at the end stays a line. It
// checks nothing: the intro's rules tell whether the lines are UTF-8.
QList<QByteArray> TextFileLines(QByteArrayView file);

// The same lines read as UTF-8.
QStringList TextFileStrings(QByteArrayView file);
