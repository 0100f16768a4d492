#pragma once

#include "IntroWindow.h"

#include <QString>

#include <memory>

// The intro window as the window tests want it: made on a program folder
// that has music beside it (the second of silence unless a file is given),
// shown, and exposed on the test platform; install checks the archive
// against `shipped`.
struct ShownWindow {
    // Copies the music into `folder`, then makes and shows the window into
    // `introWindow`; false when the music could not be copied or the window was
    // not exposed.
    static bool In(const QString& folder, std::unique_ptr<IntroWindow>& introWindow, const QString& music = DIVUVAD_SILENT_MP3,
                   ArchiveDigest shipped = {});
};
