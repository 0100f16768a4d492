#include "ModalBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>

namespace {

QString Shown(QMessageBox* box)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return {};
    // A label lays out markup in a document of its own, and plain text too
    // once its text may be selected; the document holds what is drawn.
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    label->setSelection(0, 0);
    const auto* document = label->findChild<QTextDocument*>();
    return document ? document->toPlainText() : QString();
}

} // namespace

ModalBoxWatcher::ModalBoxWatcher()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxWatcher::Poll);
    timer_.start();
}

void ModalBoxWatcher::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("watched").toBool())
        return;
    box->setProperty("watched", true);
    boxes_.push_back({box->windowTitle(), box->text(), Shown(box), box->icon(), box->buttons().size(),
                      box->windowModality() == Qt::ApplicationModal});
    if (whileOpen_) {
        auto action = std::move(whileOpen_);
        whileOpen_ = nullptr;
        action(box);
    }
    box->button(QMessageBox::Ok)->click();
}
