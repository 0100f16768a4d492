#pragma once

#include <QString>

// The folder that a link entry which was not made can leave at its place.
// For a link to a folder the library makes an empty folder first and turns
// it into the link; where the system refuses the link (Windows without the
// right to make one, Wine) the library takes its folder away only for
// links stored as folders, so a Unix link to a folder stays behind as an
// empty folder under the link's name. Noted before the entry is extracted,
// it takes away afterwards a folder that was not there before and is
// empty; it never takes away a folder that was there before, one that
// holds anything, a file or a link.
class LinkLeftover {
public:
    // Notes whether anything stands at `path` now; an empty path is
    // watched for nothing.
    explicit LinkLeftover(const QString& path);

    // Removes the folder at the path when it is new and empty; true when it
    // did.
    bool Remove() const;

private:
    QString path_;
    bool stoodBefore_ = true;
};
