/*
 * Reduces each name to one folded spelling and looks it up among the files and folders added
 * before; the first clash is final, and later names are not even looked at.
 */
#include "EntryNames.h"

namespace {

QString Folded(const QString& name)
{
    QString folded = name.toCaseFolded();
    folded.replace(u'\\', u'/');
    while (folded.endsWith(u'/'))
        folded.chop(1);
    return folded;
}

} // namespace

bool EntryNames::Add(const QString& name, bool folder)
{
    if (clash_)
        return false;
    const QString folded = Folded(name);
    // The folders it lies in must be no file's.
    for (qsizetype slash = folded.indexOf(u'/'); slash >= 0; slash = folded.indexOf(u'/', slash + 1)) {
        // For a/b/c this is a, then a/b.
        const QString above = folded.left(slash);
        if (files_.contains(above))
            clash_ = true;
        folders_.insert(above);
    }
    if (folder) {
        // A folder may come twice.
        clash_ = clash_ || files_.contains(folded);
        folders_.insert(folded);
    } else {
        clash_ = clash_ || files_.contains(folded) || folders_.contains(folded);
        files_.insert(folded);
    }
    return !clash_;
}
