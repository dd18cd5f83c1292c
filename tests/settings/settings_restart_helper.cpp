// The program the settings restart test starts twice, with its Preferences
// folder (XDG_CONFIG_HOME) in a temporary folder:
//   first   fills in the projector window with real clicks and keys, turns
//           full screen on and presses Save Prefs
//   second  prints, as one JSON object, what the start-up applied
//   save    presses Save Prefs on what the start-up applied
//   show    shows the projector window wide for a while (for screenshots)
#include "settings_fixture.h"
#include "testapp.h"

#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "projector/link/linkstate.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace settingsfixture;

namespace {

int firstRun(cWindJVCprojectorControl *w)
{
    if (!showWide(w))
        return 3;
    cSearcherListbox *list = w->projectorList;
    QTest::mouseClick(w->btnClearProjectorList, Qt::LeftButton);
    // Two projectors, typed in cell by cell; the first with SHA ticked.
    const QStringList names = {"Hall", "Lab"};
    for (int row = 0; row < 2; ++row) {
        clickBelowRows(list);                // a new row, its name cell in editing
        typeAndTab(list, names[row]);
        typeAndTab(list, QStringLiteral("pw %1").arg(row)); // on to the address (Tab passes SHA)
        // The SHA cell becomes a check box when clicked (and the click
        // ticks it): the first row's ticked, the second's ticked and
        // unticked again.
        clickCheckBox(list, row, 3);
        if (row == 1)
            clickCheckBox(list, row, 3);
        clickCell(list, row, 4);
        typeAndTab(list, QStringLiteral("10.0.0.%1").arg(row + 1));
        typeAndLeave(list, names[row].toUpper(), w->textFieldFilePrefix);
    }
    typeInto(w->textFieldJVCprojectorName, QStringLiteral("  Hall Room  "));
    typeInto(w->textFieldJVCprojectorIP, QStringLiteral(" 10.0.0.1 "));
    typeInto(w->textFieldJVCprojectorPassword, QStringLiteral("  s3cret pw  "));
    typeInto(w->textFieldFilePrefix, QStringLiteral("HALL "));
    QTest::mouseClick(w->CheckBoxVerbose, Qt::LeftButton);
    QTest::mouseClick(w->CheckBoxSHA, Qt::LeftButton);
    appGlobals::winMain->setFullScreenState(true);
    w->activateWindow();
    QTest::qWaitForWindowActive(w);
    QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
    return 0;
}

int saveRun(cWindJVCprojectorControl *w)
{
    if (!showWide(w))
        return 3;
    QTest::mouseClick(w->btnZoneSavePreferences, Qt::LeftButton);
    return 0;
}

int secondRun(cWindJVCprojectorControl *w)
{
    cSearcherListbox *list = w->projectorList;
    QJsonObject o;
    o["name"] = w->textFieldJVCprojectorName->text();
    o["ip"] = w->textFieldJVCprojectorIP->text();
    o["password"] = w->textFieldJVCprojectorPassword->text();
    o["prefix"] = w->textFieldFilePrefix->text();
    o["verbose"] = w->CheckBoxVerbose->isChecked();
    o["sha"] = w->CheckBoxSHA->isChecked();
    o["title"] = w->windowTitle();
    o["linkAddress"] = vornJVCcomms::projectorAddress;
    o["linkPassword"] = vornJVCcomms::projectorPassword;
    o["linkSHA"] = vornJVCcomms::projectorUseSHA256;
    o["fullscreen"] = appGlobals::winMain->FullScreen();
    o["passwordEchoMode"] = int(w->textFieldJVCprojectorPassword->echoMode());
    QJsonArray headings;
    for (int c = 0; c < list->columnCount(); ++c)
        headings.append(list->Heading(c));
    o["headings"] = headings;
    QJsonArray rows;
    for (int r = 0; r < list->rowCount(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->CellType(r, c) == cSearcherListbox::TypeCheckbox)
                cells.append(list->CellCheck(r, c) ? "[x]" : "[ ]");
            else
                cells.append(list->Cell(r, c));
        }
        rows.append(cells);
    }
    o["rows"] = rows;
    o["shownPassword"] = list->rowCount() > 0 ? list->shownText(0, 2) : QString();
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || std::strcmp(argv[1], "show") != 0)
        testapp::useOffscreenScreen(1920, 1080, 1);
    startup::earlyStartup();
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    app.setQuitSuppressed(true);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    app.Event_Open();
    cWindJVCprojectorControl *w = appGlobals::winJVCprojectorControl;
    if (args[1] == QLatin1String("show")) {
        showWide(w);
        QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(0); });
        app.setQuitSuppressed(false);
        QCoreApplication::exec();
        app.Event_Close();
        return 0;
    }
    const int rc = args[1] == QLatin1String("first") ? firstRun(w)
        : args[1] == QLatin1String("save")            ? saveRun(w)
                                                       : secondRun(w);
    app.Event_Close();
    return rc;
}
