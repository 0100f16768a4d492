#pragma once

#include <QString>

// Whether Windows takes a file or folder name as it is: the characters it
// refuses, the dot or space it drops at the end, and the names it keeps for
// devices. It judges one name, never a path, and touches no file.
class WindowsName {
public:
    // Why Windows does not take `name`, or an empty string when it does.
    static QString Why(const QString& name);
};
