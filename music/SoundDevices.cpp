#include "SoundDevices.h"

#include <QMediaDevices>
#include <QObject>
#include <QThread>

namespace {

// The thread and an object that lives on it, made once and never ended:
// Qt's sound engine keeps the thread it was made on, and a question may
// still be waiting for the server when the program ends.
QObject* DeviceThreadHome()
{
    static QObject* home = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("sound devices"));
        thread->start();
        auto* object = new QObject;
        object->moveToThread(thread);
        return object;
    }();
    return home;
}

} // namespace

void SoundDevices::Question::Withdraw()
{
    const std::lock_guard guard(lock_);
    asker_ = nullptr;
}

std::shared_ptr<SoundDevices::Question> SoundDevices::AskForDefaultOutput(
    QObject* asker, std::function<void(const QAudioDevice&)> answer)
{
    auto question = std::make_shared<Question>();
    question->asker_ = asker;
    QMetaObject::invokeMethod(
        DeviceThreadHome(),
        [question, answer = std::move(answer)] {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            // The asker cannot go while its question is locked; once it has
            // withdrawn, the answer is dropped.
            const std::lock_guard guard(question->lock_);
            if (question->asker_)
                QMetaObject::invokeMethod(question->asker_, [answer, device] { answer(device); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return question;
}
