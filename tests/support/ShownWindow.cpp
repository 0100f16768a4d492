/*
 * Puts music into a folder, opens the window on it and waits until it is exposed.
 */
#include "ShownWindow.h"

#include "MusicSettings.h"

#include <QFile>
#include <QTest>

bool ShownWindow::In(const QString& folder, std::unique_ptr<IntroWindow>& introWindow, const QString& music,
                     ArchiveDigest shipped)
{
    const QString beside = folder + u'/' + QString::fromUtf8(MusicSettings::MusicFileName);
    // QFile::copy does not overwrite, so music already there is kept and `music` is then not used.
    if (!QFile::exists(beside) && !QFile::copy(music, beside))
        return false;
    introWindow = std::make_unique<IntroWindow>(folder, std::move(shipped));
    introWindow->show();
    return QTest::qWaitForWindowExposed(introWindow.get());
}
