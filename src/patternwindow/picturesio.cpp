// Pictures in and out of the pattern window: drops, paste and the "/"
// render hand pictures to the measuring tool; Copy and Save As take its view
// out.

#include "globals/appglobals.h"
#include "globals/filetypes.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/canvaspixels.h"
#include "platform/beep.h"
#include "platform/color.h"
#include "platform/dialogs.h"
#include "platform/drawcontext.h"
#include "platform/exceptions.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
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

#include <algorithm>
#include <cmath>

namespace {

using Status = cWindMain::IncomingPicture::Status;

constexpr int kAllocationLimitMB = cWindMain::kPictureAllocationLimitMB;

// A picture that needs more than the limit at the given bytes per pixel
// (4: as a 32-bit copy).
bool exceedsLimit(QSize size, double bytesPerPixel = 4.0)
{
    return size.isValid() && double(size.width()) * size.height() * bytesPerPixel > kAllocationLimitMB * 1048576.0;
}

// Bytes per pixel of what the reader decodes into, at least those of the
// 32-bit copy: a PNG of 16 bits per channel decodes at 8 bytes per pixel,
// and the toolkit's reader refuses it above the limit as plain "unable to
// read". Asked only once the reader has read the header (it reported a
// size): before that, the JPEG reader answers a format it never set. A
// value that is no known format counts as none.
double readBytesPerPixel(const QImageReader &reader)
{
    const int format = static_cast<int>(reader.imageFormat());
    const bool known = format > QImage::Format_Invalid && format < QImage::NImageFormats;
    const int bits = known ? QImage::toPixelFormat(static_cast<QImage::Format>(format)).bitsPerPixel() : 0;
    return std::max(bits, 32) / 8.0;
}

struct ReadResult
{
    QImage picture;
    Status status = Status::unreadable;
};

// Reads with the reader's size known first, so that a picture over the limit
// is refused before anything is decoded. A reader that could not read the
// header reports no size; it is asked nothing more, and its read() fails
// (or, for a reader that never tells a size, decodes within the toolkit's
// allocation limit).
ReadResult readWith(QImageReader &reader)
{
    ReadResult r;
    const QSize size = reader.size();
    if (size.isValid() && exceedsLimit(size, readBytesPerPixel(reader))) {
        r.status = Status::tooLarge;
        return r;
    }
    r.picture = reader.read();
    if (!r.picture.isNull())
        r.status = Status::ok;
    else if (size.isValid() && reader.errorString().contains(QLatin1String("allocation"), Qt::CaseInsensitive))
        r.status = Status::tooLarge;
    return r;
}

// Reads a file with one forced format (no detection), or with detection when
// `format` is null. A damaged JPEG gives what decodes.
ReadResult readPictureFile(const QString &path, const char *format)
{
    QImageReader reader(path, format);
    if (format)
        reader.setAutoDetectImageFormat(false);
    return readWith(reader);
}

// The picture that a drag or the clipboard offers. Encoded bytes (PNG and
// JPEG first, then any other picture type the toolkit reads) are read with a
// reader, so that their size is known before decoding; a picture offered
// only as decoded pixels is taken as it is. `offered` tells whether there was
// a picture at all.
ReadResult pictureFromMime(const QMimeData *mime, bool &offered)
{
    offered = false;
    QStringList types = {QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString &type : mime->formats())
        if (type.startsWith(QLatin1String("image/")) && !types.contains(type)
            && readable.contains(type.toLatin1()))
            types << type;
    ReadResult r;
    for (const QString &type : types) {
        if (!mime->hasFormat(type))
            continue;
        offered = true;
        const QByteArray bytes = mime->data(type);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        r = readWith(reader);
        if (r.status != Status::unreadable)
            return r;
    }
    if (mime->hasImage()) {
        offered = true;
        const QImage decoded = qvariant_cast<QImage>(mime->imageData());
        if (exceedsLimit(decoded.size())) {
            r.picture = QImage();
            r.status = Status::tooLarge;
        } else if (!decoded.isNull()) {
            r.picture = decoded;
            r.status = Status::ok;
        }
    }
    return r;
}

// Makes p a 32-bit picture without alpha, as if it had been drawn at 0, 0 on
// a black one of its size. A 32-bit picture is converted in its own memory
// (when nothing else shares it), so no second full-size copy is made.
bool makeOpaque32(QImage &p)
{
    if (p.isNull())
        return false;
    if (p.format() == QImage::Format_RGB32)
        return true;
    if (p.hasAlphaChannel()) {
        // Premultiplied colour is the colour over black.
        p.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (p.isNull())
            return false;
        for (int y = 0; y < p.height(); ++y) {
            QRgb *row = platform::pictureRow(p, y);
            for (int x = 0; x < p.width(); ++x)
                row[x] |= 0xff000000u;
        }
        return p.reinterpretAsFormat(QImage::Format_RGB32);
    }
    p.convertTo(QImage::Format_RGB32);
    return !p.isNull();
}

// A dropped URL that names a local file, or an empty text.
QString firstLocalFile(const QMimeData *mime)
{
    if (!mime->hasUrls())
        return QString();
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

// Whether a drag carries something the window takes: a picture or a local file.
bool offersPicture(const QMimeData *mime)
{
    if (!mime)
        return false;
    if (mime->hasImage() || !firstLocalFile(mime).isEmpty())
        return true;
    for (const QString &type : mime->formats())
        if (type.startsWith(QLatin1String("image/")))
            return true;
    return false;
}

// Drops are always copies: a source that offers a move could otherwise
// delete the user's file once the drop is accepted.
template <class Event>
void acceptAsCopy(Event *event)
{
    if (offersPicture(event->mimeData()) && event->possibleActions().testFlag(Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace

void cWindMain::setPictureAllocationLimit()
{
    QImageReader::setAllocationLimit(kAllocationLimitMB);
}

// ---------------------------------------------------------------- in

void cWindMain::dragEnterEvent(QDragEnterEvent *event) { acceptAsCopy(event); }

void cWindMain::dragMoveEvent(QDragMoveEvent *event) { acceptAsCopy(event); }

void cWindMain::dropEvent(QDropEvent *event)
{
    acceptAsCopy(event);
    if (event->isAccepted())
        Event_DropObject(event->mimeData());
}

void cWindMain::Event_DropObject(const QMimeData *obj)
{
    if (!obj)
        return;
    bool offered = false;
    ReadResult dragged = pictureFromMime(obj, offered);
    if (offered) {
        // A file that comes with the same drag is ignored.
        takePictureIn({std::move(dragged.picture), dragged.status, QStringLiteral("No File"), false, false});
        return;
    }
    // Only local files are pictures; other links are ignored.
    const QString path = firstLocalFile(obj);
    if (!path.isEmpty())
        acceptPictureFile(path);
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
        r = readPictureFile(path, "jpeg");
    if (r.status == Status::unreadable && head.startsWith("\x89PNG\r\n\x1A\n"))
        r = readPictureFile(path, "png");
    IncomingPicture in{QImage(), r.status, fileName, false, false};
    if (r.status == Status::ok) {
        in.picture = std::move(r.picture);
    } else if (r.status == Status::unreadable) {
        // The toolkit's own reader, with the fixed tone correction made in
        // the picture read (one full-size picture, not two).
        in.notJPEGPNG = true;
        ReadResult any = readPictureFile(path, nullptr);
        in.status = any.status;
        if (any.status == Status::ok) {
            in.picture = std::move(any.picture);
            if (!gammaCorrectInPlace(in.picture))
                in.status = Status::tooLarge;
        } else if (any.status == Status::unreadable) {
            in.picture = gammaCorrectForMacOSZIMO(nullptr);
            in.status = Status::ok;
        }
    }
    if (in.status != Status::ok)
        return takePictureIn(std::move(in));
    if (in.notJPEGPNG) {
        platform::beep();
        platform::beep();
    }
    return takePictureIn(std::move(in));
}

bool cWindMain::_EditPaste_Action()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return true;
    bool offered = false;
    ReadResult clip = pictureFromMime(mime, offered);
    if (!offered)
        return true;
    takePictureIn({std::move(clip.picture), clip.status, QStringLiteral("Pasted Image"), false, true});
    return true;
}

bool cWindMain::renderCurrentPatternForTool()
{
    if (canvaspixels::shownPixels(*mainCanvas_).isEmpty())
        return false;
    QImage picture = renderCurrentPatternAsShown();
    const Status status = picture.isNull() ? Status::tooLarge : Status::ok;
    takePictureIn({std::move(picture), status, QStringLiteral("Internal Pattern"), false, true});
    return true;
}

bool cWindMain::takePictureIn(IncomingPicture in)
{
    if (in.status == Status::ok && !makeOpaque32(in.picture))
        in.status = Status::tooLarge;
    if (in.status != Status::ok) {
        refusePicture(in);
        return false;
    }
    cADLtool *tool = platform::requireObject(appGlobals::patADLtool);
    // The warning belongs to the picture measured: set right before the tool
    // takes it. When the tool cannot take it (no memory for its copy), the
    // flag and the picture's name keep their former values and the user is told.
    const bool flagBefore = tool->sampledPictNotJPEGPNG;
    tool->sampledPictNotJPEGPNG = in.notJPEGPNG;
    if (!tool->acceptPicture(in.picture, in.name)) {
        tool->sampledPictNotJPEGPNG = flagBefore;
        in.status = Status::tooLarge;
        refusePicture(in);
        return false;
    }
    in.picture = QImage();
    if (in.choosesThroughSetPattern) {
        setPattern(appGlobals::adlTool);
    } else {
        currentPattern = appGlobals::adlTool;
        failedPattern_ = -1;
        mainCanvas_->update();
    }
    return true;
}

void cWindMain::refusePicture(const IncomingPicture &in)
{
    const DialogScope scope(this);
    if (in.status == Status::tooLarge)
        platform::showWarning(this, QStringLiteral("Picture not taken"),
                              QStringLiteral("\"%1\" is too large to measure: it needs more than %2 MB of memory.")
                                  .arg(in.name, QString::number(kAllocationLimitMB)));
    else
        platform::showWarning(this, QStringLiteral("Picture not taken"),
                              QStringLiteral("\"%1\" could not be read as a picture.").arg(in.name));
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

QImage cWindMain::renderCurrentPatternAsShown()
{
    // The canvas's device pixels, drawn as its paint draws them: over a
    // painter at the canvas's device pixel ratio, so that every pattern
    // takes the path it takes on the screen, and with the canvas's logical
    // dpi, so that text keeps its size. The pixels are those the canvas
    // covers in the window; where the canvas starts inside a device pixel
    // (below a menu bar 19 units high at 1.5), the pattern is drawn from
    // that same point, as the window draws it, and the covered pixels cut
    // out.
    const double scale = mainCanvas_->devicePixelRatioF();
    const QRect shown = canvaspixels::shownPixels(*mainCanvas_);
    const QPointF origin = canvaspixels::deviceOrigin(*mainCanvas_);
    const bool fromCorner = shown.topLeft() == QPoint(0, 0) && origin == QPointF(0, 0);
    const QPoint start = fromCorner ? QPoint(0, 0) : shown.topLeft();
    QImage picture = platform::newPicture(start.x() + shown.width(), start.y() + shown.height());
    if (picture.isNull())
        return picture;
    picture.setDotsPerMeterX(std::lround(mainCanvas_->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(std::lround(mainCanvas_->logicalDpiY() / 0.0254));
    picture.setDevicePixelRatio(scale);
    {
        QPainter painter(&picture);
        if (!fromCorner)
            painter.translate(mainCanvas_->mapTo(this, QPoint(0, 0)));
        platform::DrawContext g(painter, mainCanvas_->width(), mainCanvas_->height(), scale);
        drawCurrentPattern(g);
    }
    if (!fromCorner)
        picture = picture.copy(shown);
    // Handed on as a picture of pixels, one per device pixel.
    picture.setDevicePixelRatio(1.0);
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
    // The Desktop; without one, the home folder (the toolkit's dialog would
    // otherwise start in the program's working folder).
    request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QFileInfo(request.initialFolder).isDir())
        request.initialFolder = QDir::homePath();
    request.prompt = QStringLiteral("Save image as");
    request.suggestedName = QStringLiteral("ADL ") + base + QStringLiteral(".jpg");
    request.title = QStringLiteral("Save Image with Measurement");
    request.filter = FileTypes1::Jpeg();
    request.defaultSuffix = QStringLiteral("jpg");
    const DialogScope scope(this);
    QString path = platform::dialogs().saveFile(this, request);
    if (path.isEmpty())
        return;
    // A typed name without an extension would give a JPEG that the dialog's
    // own filter hides.
    path = withJpegExtension(path);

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
    QImage copy = *p;   // shares p until the correction writes: p stays as it is
    if (!gammaCorrectInPlace(copy))
        return QImage();
    return copy;
}

bool cWindMain::gammaCorrectInPlace(QImage &p)
{
    if (!makeOpaque32(p))
        return false;
    const double e = std::log(128.0 / 255.0) / std::log(108.0 / 255.0);
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(static_cast<int>(255.0 * std::pow(i / 255.0, e)));
    for (int y = 0; y < p.height(); ++y) {
        QRgb *row = platform::pictureRow(p, y);
        if (!row)
            return false;
        for (int x = 0; x < p.width(); ++x) {
            const QRgb v = row[x];
            row[x] = qRgba(table[qRed(v)], table[qGreen(v)], table[qBlue(v)], qAlpha(v));
        }
    }
    return true;
}

QString cWindMain::withJpegExtension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    if (name.endsWith(QLatin1Char('.')))
        return path + QStringLiteral("jpg");
    if (QFileInfo(path).suffix().isEmpty())
        return path + QStringLiteral(".jpg");
    return path;
}
