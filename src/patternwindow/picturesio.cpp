// Pictures in and out of the pattern window: drops, paste and the "/"
// render hand pictures to the measuring tool; Copy and Save As take its view
// out.

#include "app/appglobals.h"
#include "app/filetypes.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "platform/beep.h"
#include "platform/color.h"
#include "platform/dialogs.h"
#include "platform/drawcontext.h"
#include "platform/exceptions.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace {

// Pictures taken in may be large photographs (45 or 100 megapixels).
constexpr int kAllocationLimitMB = 1024;

// Why a picture could not be taken in, for the user.
struct ReadResult
{
    QImage picture;
    bool tooLarge = false;
};

// Reads with one forced format (no detection), or with detection when
// `format` is empty. A damaged JPEG gives what decodes.
ReadResult readPicture(const QString &path, const char *format)
{
    QImageReader::setAllocationLimit(kAllocationLimitMB);
    QImageReader reader(path, format);
    if (format)
        reader.setAutoDetectImageFormat(false);
    ReadResult r;
    const QSize size = reader.size();
    if (size.isValid() && double(size.width()) * size.height() * 4.0 > kAllocationLimitMB * 1048576.0) {
        r.tooLarge = true;
        return r;
    }
    r.picture = reader.read();
    if (r.picture.isNull() && reader.error() == QImageReader::InvalidDataError && size.isValid()
        && reader.errorString().contains(QLatin1String("allocation"), Qt::CaseInsensitive))
        r.tooLarge = true;
    return r;
}

// A 32-bit copy of p (drawn at 0, 0), or a null picture when it cannot be made.
QImage copy32(const QImage &p)
{
    QImage copy = platform::newPicture(p.width(), p.height());
    if (copy.isNull())
        return copy;
    QPainter painter(&copy);
    painter.drawImage(QRect(0, 0, p.width(), p.height()), p);
    return copy;
}

void refuseTooLarge(QWidget *parent, const QString &name)
{
    platform::showWarning(parent, QStringLiteral("Picture not taken"),
                          QStringLiteral("\"%1\" is too large to measure: it needs more than %2 MB of memory.")
                              .arg(name, QString::number(kAllocationLimitMB)));
}

// Hands a picture to the measuring tool with its "Not JPEG or PNG" flag,
// set right before; when the tool cannot take the picture the flag keeps
// its former value and the user is told.
bool handToTool(QWidget *parent, const QImage &picture, const QString &name, bool notJpegPng)
{
    cADLtool *tool = platform::requireObject(appGlobals::patADLtool);
    const bool before = tool->sampledPictNotJPEGPNG;
    tool->sampledPictNotJPEGPNG = notJpegPng;
    if (tool->acceptPicture(picture, name))
        return true;
    tool->sampledPictNotJPEGPNG = before;
    refuseTooLarge(parent, name);
    return false;
}

} // namespace

// ---------------------------------------------------------------- in

void cWindMain::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasImage() || mime->hasUrls())
        event->acceptProposedAction();
}

void cWindMain::dropEvent(QDropEvent *event)
{
    Event_DropObject(event->mimeData());
    event->acceptProposedAction();
}

void cWindMain::Event_DropObject(const QMimeData *obj)
{
    if (!obj)
        return;
    if (obj->hasImage()) {
        const QImage dragged = qvariant_cast<QImage>(obj->imageData());
        if (!dragged.isNull()) {
            const QImage copy = copy32(dragged);
            if (copy.isNull()) {
                refuseTooLarge(this, QStringLiteral("No File"));
                return;
            }
            // The warning belongs to the picture measured; this one came
            // through no fallback reader (the same holds for paste and "/").
            if (!handToTool(this, copy, QStringLiteral("No File"), false))
                return;
            currentPattern = appGlobals::adlTool;
            failedPattern_ = -1;
            mainCanvas_->update();
            return;
        }
    }
    if (obj->hasUrls()) {
        for (const QUrl &url : obj->urls()) {
            // Only local files are pictures; other links are ignored.
            if (url.isLocalFile()) {
                acceptPictureFile(url.toLocalFile());
                return;
            }
        }
    }
}

bool cWindMain::acceptPictureFile(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();

    // The JPEG reader (which returns what decodes of a damaged file), then
    // the PNG reader; each only for a file that starts like its format.
    QByteArray head;
    if (QFile f(path); f.open(QIODevice::ReadOnly))
        head = f.read(8);
    ReadResult r;
    if (head.startsWith("\xFF\xD8"))
        r = readPicture(path, "jpeg");
    if (r.picture.isNull() && !r.tooLarge && head.startsWith("\x89PNG\r\n\x1A\n"))
        r = readPicture(path, "png");
    if (r.tooLarge) {
        refuseTooLarge(this, fileName);
        return false;
    }
    QImage picture;
    if (!r.picture.isNull()) {
        picture = r.picture;
    } else {
        const ReadResult any = readPicture(path, nullptr);
        if (any.tooLarge) {
            refuseTooLarge(this, fileName);
            return false;
        }
        picture = gammaCorrectForMacOSZIMO(any.picture.isNull() ? nullptr : &any.picture);
        if (picture.isNull()) {
            refuseTooLarge(this, fileName);
            return false;
        }
        platform::beep();
        platform::beep();
    }
    // The name and the flag change only once the tool has the picture.
    if (!handToTool(this, picture, fileName, r.picture.isNull()))
        return false;
    currentPattern = appGlobals::adlTool;
    failedPattern_ = -1;
    mainCanvas_->update();
    return true;
}

bool cWindMain::_EditPaste_Action()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage())
        return true;
    const QImage clip = qvariant_cast<QImage>(mime->imageData());
    if (clip.isNull())
        return true;
    QImage copy = copy32(clip);
    if (copy.isNull()) {
        refuseTooLarge(this, QStringLiteral("Pasted Image"));
        return true;
    }
    if (!handToTool(this, copy, QStringLiteral("Pasted Image"), false))
        return true;
    setPattern(appGlobals::adlTool);
    return true;
}

bool cWindMain::renderCurrentPatternForTool()
{
    const double scale = mainCanvas_->devicePixelRatioF();
    const int w = static_cast<int>(mainCanvas_->width() * scale);
    const int h = static_cast<int>(mainCanvas_->height() * scale);
    if (w <= 0 || h <= 0)
        return false;
    const QImage picture = renderCurrentPattern(w, h);
    if (picture.isNull()) {
        refuseTooLarge(this, QStringLiteral("Internal Pattern"));
        return true;
    }
    if (!handToTool(this, picture, QStringLiteral("Internal Pattern"), false))
        return true;
    setPattern(appGlobals::adlTool);
    return true;
}

QImage cWindMain::renderCurrentPattern(int w, int h)
{
    QImage picture = platform::newPicture(w, h);
    if (picture.isNull())
        return picture;
    {
        platform::DrawContext g(picture);
        drawCurrentPattern(g);
    }
    return picture;
}

// ---------------------------------------------------------------- out

bool cWindMain::_EditCopy_Action()
{
    if (currentPattern != appGlobals::adlTool) {
        platform::beep();
        return true;
    }
    if (mainCanvas_->width() <= 0 || mainCanvas_->height() <= 0)
        return true;
    const QImage view = renderCurrentPattern(mainCanvas_->width(), mainCanvas_->height());
    if (!view.isNull())
        QGuiApplication::clipboard()->setImage(view);
    return true;
}

bool cWindMain::_SaveAsMenuItem_Action()
{
    if (currentPattern == appGlobals::adlTool && appGlobals::patADLtool && appGlobals::patADLtool->dataDisplay)
        renderAndSavePattern();
    return true;
}

void cWindMain::renderAndSavePattern()
{
    // The picture is taken before the dialog opens.
    const QImage view = renderCurrentPattern(mainCanvas_->width(), mainCanvas_->height());
    if (view.isNull())
        return;

    // The suggested name never carries a folder.
    QString base = fileNameWithoutExtension(appGlobals::sampledPictFilename);
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QLatin1Char('\\'), QLatin1Char('_'));

    platform::FileDialogRequest request;
    request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    request.prompt = QStringLiteral("Save image as");
    request.suggestedName = QStringLiteral("ADL ") + base + QStringLiteral(".jpg");
    request.title = QStringLiteral("Save Image with Measurement");
    request.filter = FileTypes1::Jpeg();
    const QString path = platform::dialogs().saveFile(this, request);
    if (path.isEmpty())
        return;

    // Written through a temporary file: a failed save leaves no partial file
    // and keeps an older file of that name.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(100);
        ok = writer.write(view);
        if (!ok)
            file.cancelWriting();
    }
    ok = ok && file.commit();
    if (!ok)
        platform::showWarning(this, QStringLiteral("Save Image with Measurement"),
                              QStringLiteral("The picture could not be saved as \"%1\": %2")
                                  .arg(path, file.errorString()));
}

// ---------------------------------------------------------------- helpers

QString cWindMain::fileNameWithoutExtension(const QString &name)
{
    if (!name.contains(QLatin1Char('.')))
        return name;
    QStringList pieces = name.split(QLatin1Char('.'));
    pieces.removeLast();
    return pieces.join(QLatin1Char('.'));
}

QImage cWindMain::gammaCorrectForMacOSZIMO(const QImage *p)
{
    if (!p)
        return platform::newPicture(100, 100, platform::gray(127));
    QImage copy = copy32(*p);
    if (copy.isNull())
        return copy;
    const double e = std::log(128.0 / 255.0) / std::log(108.0 / 255.0);
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(static_cast<int>(255.0 * std::pow(i / 255.0, e)));
    for (int y = 0; y < copy.height(); ++y) {
        QRgb *row = platform::pictureRow(copy, y);
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb v = row[x];
            row[x] = qRgba(table[qRed(v)], table[qGreen(v)], table[qBlue(v)], qAlpha(v));
        }
    }
    return copy;
}
