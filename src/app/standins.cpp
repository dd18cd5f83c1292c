#include "app/standins.h"

#include "app/lifecycle.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

cWindJVCprojectorControl::cWindJVCprojectorControl()
{
    setWindowTitle(QStringLiteral("JVC Projector Control"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Projector control is not available yet."), this));
    radioBtnRed_ = new QRadioButton(QStringLiteral("Red"), this);
    radioBtnBlue_ = new QRadioButton(QStringLiteral("Blue"), this);
    radioBtnRed_->setChecked(true);
    layout->addWidget(radioBtnRed_);
    layout->addWidget(radioBtnBlue_);
    resize(560, 332);
    lifecycle::step(QStringLiteral("projector window"));
}

namespace appGlobals {

void settingsLoadandApplySettings() { lifecycle::step(QStringLiteral("settings applied")); }

void settingsSave() { ++settingsSaveCount; }

} // namespace appGlobals
