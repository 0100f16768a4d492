// Tells whether every name in a folder is one that Windows takes: prints
// each name it does not take by its path, with the reason, and exits with 1
// then. It does not follow links: the packer lets only links that stay in
// the folder through, so what rar packs below a link bears the names found
// at its real place.
//   divuvad-checknames <folder>
#include "WindowsName.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 || !QFileInfo(arguments.at(1)).isDir()) {
        std::fprintf(stderr, "usage: divuvad-checknames <folder>\n");
        return 2;
    }
    const QDir root(arguments.at(1));
    QDirIterator entries(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    QStringList refused;
    while (entries.hasNext()) {
        entries.next();
        const QString why = WindowsName::Why(entries.fileName());
        if (!why.isEmpty())
            refused << root.relativeFilePath(entries.filePath()) + " (" + why + ")";
    }
    refused.sort();
    for (const QString& line : refused)
        std::printf("%s\n", line.toUtf8().constData());
    return refused.isEmpty() ? 0 : 1;
}
