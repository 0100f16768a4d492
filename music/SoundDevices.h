#pragma once

#include <QAudioDevice>

#include <functional>
#include <memory>
#include <mutex>

class QObject;

// Qt's list of sound devices, asked on a thread of its own that lasts for
// the whole run. The first question connects to the sound server, which
// takes as long as the server takes to answer: libpulse gives a server that
// is stopped half a minute. No other thread waits for it; each answer goes
// to its asker's thread. It plays nothing.
class SoundDevices {
public:
    // The asker's side of one question. The asker calls Withdraw before it
    // goes, after which no answer reaches it.
    class Question {
    public:
        void Withdraw();

    private:
        friend class SoundDevices;
        std::mutex lock_;
        QObject* asker_ = nullptr;
    };

    // Asks for the default output; `answer` is called on the thread of
    // `asker` with it, or with a null device when there is none.
    static std::shared_ptr<Question> AskForDefaultOutput(QObject* asker, std::function<void(const QAudioDevice&)> answer);
};
