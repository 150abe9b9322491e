#include "platform/text/RuntimeFolder.h"

#include <QString>
#include <QtGlobal>

#include <filesystem>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt says it could not make the folder as a warning, or, with the system's reason, as a critical
// message.
void SkipRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    qtHandler(type, context, message);
}

} // namespace

void SettleTheRuntimeFolder()
{
    const QByteArray temporary = qgetenv("TMPDIR");
    std::error_code error;
    if (!temporary.isEmpty() && !std::filesystem::is_directory(temporary.toStdString(), error))
        qunsetenv("TMPDIR");
    qtHandler = qInstallMessageHandler(SkipRuntimeFolderNotes);
}
