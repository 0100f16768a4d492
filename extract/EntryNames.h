#pragma once

#include <QSet>
#include <QString>

// Whether the entries of an archive, read one by one in archive order, may
// be written in any order with the same result: no two entries name the
// same file, and no file stands where an entry's folder goes. Names are
// compared with '\' read as '/' and case folded, as the least of what a
// file system may take for one name, so that a doubt keeps the archive's
// order. It looks at names only and touches no file.
class EntryNames {
public:
    // Adds an entry; false once any two entries so far clash.
    bool Add(const QString& name, bool folder);
    bool Clash() const { return clash_; }

private:
    QSet<QString> files_;
    // Every folder that an entry names or lies in.
    QSet<QString> folders_;
    bool clash_ = false;
};
