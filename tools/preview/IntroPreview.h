#pragma once

#include "IntroFiles.h"
#include "IntroRules.h"

#include <QObject>
#include <QString>

#include <memory>

class IntroWatch;
class PreviewOverlay;
class IntroWindow;

// The intro window of a release, shown from an intro folder read at run
// time: the same window, pictures, font and rows, each file the folder lacks
// keeping its default. A saved change to the folder shows at once; a folder
// that the intro's rules refuse keeps the last intro that passed on the
// window, with the refusal drawn over it until the folder is mended. Its
// own keys step through the text and show the layout guide; install only
// says that a preview unpacks nothing. It writes nothing.
class IntroPreview : public QObject {
    Q_OBJECT

public:
    // `programFolder` stands for the release's folder: with `music`, it
    // holds the music under the release's name. `defaults` stand in for the
    // files that the folder lacks.
    IntroPreview(const QString& introFolder, const QString& programFolder, bool music,
                 IntroFiles defaults = IntroFiles::BuiltIn());
    ~IntroPreview() override;

    IntroWindow& Window() const { return *introWindow_; }
    PreviewOverlay& Overlay() const { return *overlay_; }

    // The keys of the preview alone.
    static constexpr int NextLineKey = Qt::Key_Down;
    static constexpr int PreviousLineKey = Qt::Key_Up;
    static constexpr int StartKey = Qt::Key_Home;
    static constexpr int GuideKey = Qt::Key_G;
    static QString KeysHelp();

    void NextLine();
    void PreviousLine();
    void Start();
    void ToggleGuide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the folder again and shows it, or its refusal.
    void Load();
    void Install();

    QString folder_;
    IntroFiles defaults_;
    IntroRules rules_;
    std::unique_ptr<IntroWindow> introWindow_;
    PreviewOverlay* overlay_ = nullptr;
    IntroWatch* watch_ = nullptr;
    QString fault_;
    QString warning_;
};
