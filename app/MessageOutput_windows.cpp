#include "MessageOutput.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

void WriteOut(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A program without a console hands Qt's messages to the debugger
    // alone; written out, they reach a terminal that started it (Wine's too).
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace

void KeepMessagesOnStandardError()
{
    qInstallMessageHandler(WriteOut);
}
