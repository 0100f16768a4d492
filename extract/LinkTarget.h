#pragma once

#include <QString>

// Whether a link entry of an archive leads outside the folder that it is
// unpacked into, read from the entry's name and the target that the archive
// stores for it. It makes no link and reads no file: a link that stays in
// the folder and is still not made was left out by the system, not for
// where it leads.
class LinkTarget {
public:
    // `entry` and `target` as the archive holds them, with / or \ between
    // folders. A symbolic link's target is read from the entry's folder; a
    // hard link's or a file copy's (`fromRoot`) names an entry from the
    // archive's root. An absolute target, or one that climbs above the
    // folder with "..", leads outside; so does an empty one.
    static bool LeadsOutside(const QString& entry, const QString& target, bool fromRoot);
};
