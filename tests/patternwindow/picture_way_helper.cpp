// The program the damaged-picture test starts once per picture and way in,
// so that each run has a fresh heap that the caller may fill with a non-zero
// byte (MALLOC_PERTURB_). Arguments: the way ("drop" a file, "drag" its
// bytes, "paste" its bytes) and the picture file. It prints, as one JSON
// object, what the user got: the dialogs shown, the beeps, the pattern and
// the tool's picture, name and warning flag.
#include "testapp.h"

#include "globals/appglobals.h"
#include "patterns/motion/cADLtool.h"
#include "patternwindow/cwindmain.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

namespace {

QJsonArray &warnings()
{
    static QJsonArray w;
    return w;
}

void recordWarning(QWidget *, const QString &title, const QString &text) { warnings().append(title + u'\n' + text); }

QString mimeTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") ? QStringLiteral("image/jpeg") : QStringLiteral("image/") + suffix;
}

// A drag entering the window, then its drop: the toolkit hands a drop only
// to the widget that accepted the drag's entry.
void dragAndDrop(QWidget *target, QMimeData &mime, Qt::DropActions actions)
{
    const QPointF at(100, 100);
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

int main(int argc, char **argv)
{
    testapp::useOffscreenScreen(1920, 1080, 1);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir preferencesFolder;
    prefs::testing::setPreferencesFolder(preferencesFolder.path());
    startup::earlyStartup();
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    app.setQuitSuppressed(true);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString way = args[1];
    const QString path = args[2];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray bytes = file.readAll();

    int beeps = 0;
    platform::setBeepSink([&beeps] { ++beeps; });
    platform::setWarningSink(&recordWarning);
    app.Event_Open();
    cWindMain *w = appGlobals::winMain;
    cADLtool *tool = appGlobals::patADLtool;
    w->setPattern(appGlobals::field);
    const qint64 before = tool->sampledPict().cacheKey();
    const QString nameBefore = appGlobals::sampledPictFilename;

    if (way == QLatin1String("drop")) {
        // A file dropped from a file manager, through the window's own drop event.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        dragAndDrop(w, mime, Qt::CopyAction | Qt::MoveAction);
    } else if (way == QLatin1String("drag")) {
        QMimeData mime;
        mime.setData(mimeTypeOf(path), bytes);
        dragAndDrop(w, mime, Qt::CopyAction);
    } else if (way == QLatin1String("paste")) {
        auto *mime = new QMimeData;
        mime->setData(mimeTypeOf(path), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        w->_EditPaste_Action();
    } else {
        return 2;
    }

    const QImage &picture = tool->sampledPict();
    QJsonObject o;
    o["warnings"] = warnings();
    o["beeps"] = beeps;
    o["tool"] = w->currentPattern == appGlobals::adlTool;
    o["unchanged"] = picture.cacheKey() == before && appGlobals::sampledPictFilename == nameBefore;
    o["name"] = appGlobals::sampledPictFilename;
    o["notJPEGPNG"] = tool->sampledPictNotJPEGPNG;
    o["width"] = picture.width();
    o["height"] = picture.height();
    o["depth"] = picture.depth();
    o["centre"] = picture.isNull() ? 0 : int(picture.pixel(picture.width() / 2, picture.height() / 2) & 0xffffffu);
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fflush(stdout);
    platform::setWarningSink(nullptr);
    platform::setBeepSink({});
    app.Event_Close();
    return 0;
}
