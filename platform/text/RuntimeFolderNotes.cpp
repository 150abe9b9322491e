#include "platform/text/RuntimeFolderNotes.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's notes about the session's runtime folder (it makes its own) are nothing the user can act on.
void SkipRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: ")))
        return;
    qtHandler(type, context, message);
}

} // namespace

void QuietAboutTheRuntimeFolder()
{
    qtHandler = qInstallMessageHandler(SkipRuntimeFolderNotes);
}
