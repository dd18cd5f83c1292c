#include "patterns/motion/cADLtool.h"

#include "app/appglobals.h"
#include "app/patternplaceholder.h"
#include "patternwindow/cwindmain.h"
#include "platform/color.h"
#include "platform/drawcontext.h"
#include "platform/keys.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

cADLtool::cADLtool() : cPatternMaker(40, 1)
{
    QSize size(1920, 1080);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->size();
    sampledPict_ = platform::newPicture(size.width(), size.height(), platform::gray(128));
}

void cADLtool::draw(platform::DrawContext &g, bool mouseIsWithin, int mouseX, int mouseY)
{
    const int w = g.width();
    const int h = g.height();
    if (w <= 0 || h <= 0)
        return;
    placeholder::drawPattern(g, 0, QString(), QString());
    if (!sampledPict_.isNull() && sampledPict_.width() > 0) {
        const double s = double(w) / sampledPict_.width();
        g.drawPicture(sampledPict_, 0, 0, w, std::round(sampledPict_.height() * s), 0, 0,
                      sampledPict_.width(), sampledPict_.height());
    }
    if (!dataDisplay)
        return;
    g.setColor(platform::gray(255));
    g.setTextSize(24);
    QString line = appGlobals::sampledPictFilename;
    g.drawString(QStringLiteral("cADLtool: %1 (%2 x %3)").arg(line).arg(sampledPict_.width()).arg(sampledPict_.height()), 20, 40);
    if (sampledPictNotJPEGPNG) {
        g.setColor(platform::rgb(255, 0, 0));
        g.drawString(QStringLiteral(" Not JPEG or PNG. Image data may be inaccurate."), 20, 75);
    }
    if (mouseIsWithin) {
        g.setColor(platform::gray(255));
        g.drawString(QStringLiteral("pointer %1, %2").arg(mouseX).arg(mouseY), 20, 110);
    }
}

bool cADLtool::doKeydown(const QString &key)
{
    if (standardVariantKeys(key))
        return true;
    if (platform::keyIs(key, 's')) {
        if (dataDisplay && appGlobals::winMain)
            appGlobals::winMain->renderAndSavePattern();
        return true;
    }
    if (key == QLatin1String("=") || key == QLatin1String("+")) {
        ADLpictMode = (ADLpictMode == none || ADLpictMode == highlightsBlack) ? shadowBoost : none;
        return true;
    }
    if (key == QLatin1String("-") || key == QLatin1String("_")) {
        ADLpictMode = (ADLpictMode == none || ADLpictMode == shadowBoost) ? highlightsBlack : none;
        return true;
    }
    if (key == QLatin1String(" ")) {
        dataDisplay = !dataDisplay;
        return true;
    }
    if (platform::keyIs(key, 'l')) {
        histogramDrawAsLumaMode = !histogramDrawAsLumaMode;
        return true;
    }
    return false;
}

QString cADLtool::name() const { return QStringLiteral("ADL Tool"); }

void cADLtool::acceptPicture(const QImage &p, const QString &name)
{
    if (p.isNull() || p.width() == 0 || p.height() == 0)
        return;
    // A 32-bit picture without alpha is kept as it is, shared with the
    // caller rather than copied: a large photograph is held once, not twice.
    QImage copy;
    if (p.format() == QImage::Format_RGB32 && p.devicePixelRatio() == 1.0) {
        copy = p;
    } else {
        copy = platform::newPicture(p.width(), p.height());
        if (copy.isNull())
            return;
        QPainter painter(&copy);
        painter.drawImage(QRect(0, 0, p.width(), p.height()), p);
    }
    sampledPict_ = std::move(copy);
    appGlobals::sampledPictFilename = name;
    ADLpictMode = none;
    dataDisplay = true;
}
