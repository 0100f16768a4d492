#include "TextFileLines.h"

QList<QByteArray> TextFileLines(QByteArrayView file)
{
    if (file.startsWith("\xEF\xBB\xBF"))
        file = file.sliced(3);
    QList<QByteArray> lines;
    while (!file.isEmpty()) {
        const qsizetype end = file.indexOf('\n');
        QByteArrayView line = end < 0 ? file : file.first(end);
        file = end < 0 ? QByteArrayView() : file.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line.toByteArray());
    }
    return lines;
}

QStringList TextFileStrings(QByteArrayView file)
{
    QStringList strings;
    for (const QByteArray& line : TextFileLines(file))
        strings.append(QString::fromUtf8(line));
    return strings;
}
