#pragma once

#include <QString>

class QWidget;

namespace platform {

struct FileType;

// What a save or open dialog is asked to show.
struct FileDialogRequest
{
    QString title;
    QString prompt;
    QString initialFolder;
    QString suggestedName;     // save dialogs only
    QString defaultSuffix;     // save dialogs: appended to a typed name without one, before the overwrite question
    const FileType *filter = nullptr;
};

// The program's file dialogs. The default shows the toolkit's modal dialogs;
// tests install their own provider that answers without a window.
// An empty answer means the user cancelled.
class DialogProvider
{
public:
    virtual ~DialogProvider() = default;
    virtual QString saveFile(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual QString openFile(QWidget *parent, const FileDialogRequest &request) = 0;
};

DialogProvider &dialogs();
// Installs a provider (not owned) and returns the previous one; nullptr restores the default.
DialogProvider *setDialogProvider(DialogProvider *provider);

// A message to the user about something that went wrong (a save that
// failed, a picture that could not be read). Tests replace the sink.
void showWarning(QWidget *parent, const QString &title, const QString &text);
using WarningSink = void (*)(QWidget *parent, const QString &title, const QString &text);
WarningSink setWarningSink(WarningSink sink);

} // namespace platform
