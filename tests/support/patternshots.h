// The shared part of the programs that render patterns to PNG files for
// looking at (levels_shots, motion_shots): where the pictures go, their size,
// and one picture drawn by a callback on a magenta background (any pixel a
// pattern leaves unpainted shows).
#pragma once

#include "platform/drawcontext.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <functional>

struct PatternShots {
    QString folder;
    int width = 1920, height = 1080;
    double scale = 1.0;

    // Arguments: [folder] [width height [scale]]; the folder is made.
    PatternShots(const QStringList &args, const QString &defaultFolder)
        : folder(args.size() > 1 ? args[1] : defaultFolder)
    {
        if (args.size() > 3) {
            width = args[2].toInt();
            height = args[3].toInt();
        }
        if (args.size() > 4)
            scale = args[4].toDouble();
        QDir().mkpath(folder);
    }

    // Writes folder/NAME.png, painted by PAINT at the size and device scale.
    void shot(const QString &name, const std::function<void(platform::DrawContext &)> &paint) const
    {
        QImage img = platform::newPicture(int(width * scale), int(height * scale), QColor(255, 0, 255));
        img.setDevicePixelRatio(scale);
        {
            platform::DrawContext g(img);
            g.setTextFont(QStringLiteral("Arial"));
            paint(g);
        }
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!img.save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    }
};
