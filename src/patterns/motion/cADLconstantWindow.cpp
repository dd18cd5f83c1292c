#include "patterns/motion/cADLconstantWindow.h"

#include "app/patternplaceholder.h"

void cADLconstantWindow::draw(platform::DrawContext &g, double targetLevel)
{
    placeholder::drawPattern(g, 254, QStringLiteral("cADLconstantWindow {%1}").arg(Ladjust),
                             QStringLiteral("%1").arg(targetLevel));
}

QString cADLconstantWindow::name() const
{
    return QStringLiteral("ADL Constant Window %1").arg(Ladjust);
}
