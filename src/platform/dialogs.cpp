#include "platform/dialogs.h"

#include "platform/filetype.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {
namespace {

class ToolkitDialogs final : public DialogProvider
{
public:
    QString saveFile(QWidget *parent, const FileDialogRequest &r) override
    {
        const QString start = QDir(r.initialFolder).filePath(r.suggestedName);
        QFileDialog dialog(parent, r.title.isEmpty() ? r.prompt : r.title, start,
                           r.filter ? r.filter->dialogFilter() : QString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!r.defaultSuffix.isEmpty()) {
            dialog.setDefaultSuffix(r.defaultSuffix);
            // A desktop's own dialog may ask about replacing the name as
            // typed and only then get the suffix, so an existing file of the
            // suffixed name could be replaced unasked: the toolkit's dialog
            // asks about the very file that is written.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
        }
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
    QString openFile(QWidget *parent, const FileDialogRequest &r) override
    {
        return QFileDialog::getOpenFileName(parent, r.title.isEmpty() ? r.prompt : r.title,
                                            r.initialFolder,
                                            r.filter ? r.filter->dialogFilter() : QString());
    }
};

DialogProvider *&current()
{
    static DialogProvider *p = nullptr;
    return p;
}

WarningSink &warningSink()
{
    static WarningSink s = nullptr;
    return s;
}

} // namespace

DialogProvider &dialogs()
{
    static ToolkitDialogs toolkit;
    return current() ? *current() : toolkit;
}

DialogProvider *setDialogProvider(DialogProvider *provider)
{
    DialogProvider *previous = current();
    current() = provider;
    return previous;
}

void showWarning(QWidget *parent, const QString &title, const QString &text)
{
    if (warningSink())
        warningSink()(parent, title, text);
    else
        QMessageBox::warning(parent, title, text);
}

WarningSink setWarningSink(WarningSink sink)
{
    WarningSink previous = warningSink();
    warningSink() = sink;
    return previous;
}

} // namespace platform
