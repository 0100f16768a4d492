#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

// Answers the program's modal message boxes in tests: every box that opens
// is recorded and closed with OK, unless a test asks to act while it is open.
class ModalBoxWatcher : public QObject {
    Q_OBJECT

public:
    struct Box {
        QString caption;
        QString text;
        // The text as the box lays it out for the eye: the same as `text`
        // when it is shown as written, without its tags when read as markup.
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QAbstractButton*>::size_type buttonCount = 0;
        bool applicationModal = false;
    };

    ModalBoxWatcher();

    // Runs `whileOpen` inside the next box before closing it.
    void WhileOpen(std::function<void(QMessageBox*)> whileOpen) { whileOpen_ = std::move(whileOpen); }

    const std::vector<Box>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }

private:
    void Poll();

    QTimer timer_;
    std::vector<Box> boxes_;
    std::function<void(QMessageBox*)> whileOpen_;
};
