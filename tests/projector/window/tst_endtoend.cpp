// The window against the fake projector on 127.0.0.1, with the link's
// periods shortened: typing the connection, Connect && Get, nudges that reach
// the projector, uploads and every command button and key, choosing another
// projector, and the failures the log must name at once.

#include "projectorwindow_tests.h"

#include "globals/appglobals.h"
#include "controls/csearcherlistbox.h"
#include "controls/iconbuttonforplom.h"
#include "controls/icontextbesidebutton.h"
#include "patternwindow/cwindmain.h"
#include "projector/window/windowcontrols.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/messages.h"
#include "projector/link/zoneedits.h"
#include "prefs/appsettings.h"
#include "prefs/xmlprefhandler.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWindow>
#include <QtTest>

#include <random>

namespace {

QByteArray hex(const char *text) { return vornJVCcomms::binaryStringOfHexHumanReadableStr(QByteArrayView(text)); }

// A zone block as a projector sends it: every point's H and V within -31..31,
// the bytes past the points arbitrary; point (5, 5) has V = 20 so that five
// nudges up stay inside the range.
QByteArray fakeZones(unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray block(256, '\0');
    for (int i = 0; i < 256; ++i)
        block[i] = char(i < cZoneDataRecord::kPointBytes ? int(gen() % 63) - 31 : int(gen() & 0xFF));
    block[cZoneDataRecord::offsetOf(5, 5) + 1] = char(20);
    return block;
}

// The block with point (x, y) moved by (dH, dV), or every point when x < 0,
// each value held to -31..31.
QByteArray nudged(QByteArray block, int dH, int dV, int x = 5, int y = 5)
{
    for (int py = 0; py <= 10; ++py)
        for (int px = 0; px <= 10; ++px) {
            if (x >= 0 && (px != x || py != y))
                continue;
            const int at = cZoneDataRecord::offsetOf(px, py);
            block[at] = char(std::clamp(int(qint8(block[at])) + dH, -31, 31));
            block[at + 1] = char(std::clamp(int(qint8(block[at + 1])) + dV, -31, 31));
        }
    return block;
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 2, button->height() / 2));
}

// Replaces a field's text as a user does: click, select all, type.
void typeInto(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(field->window()->windowHandle(), text);
}

// The records hold these blocks and are trusted, as after a good Connect && Get.
void trust(const QByteArray &red, const QByteArray &blue)
{
    vornJVCcomms::zoneRecord(vornJVCcomms::red).storeStringAsBlock(red);
    vornJVCcomms::zoneRecord(vornJVCcomms::blue).storeStringAsBlock(blue);
    vornJVCcomms::zoneDataRED->setSafeToSend(true);
    vornJVCcomms::zoneDataBLUE->setSafeToSend(true);
}

} // namespace

void TstProjectorWindow::connectAndGetByTyping()
{
    FakeProjector::Script script;
    script.redZones = fakeZones(1);
    script.blueZones = fakeZones(2);
    script.expectedRequest = vornJVCcomms::passwordRequest("tulip wax", false, vornJVCcomms::kDefaultShaSuffix);
    useFake(script);
    showActive();
    click(w()->DisclosureTriangle1); // the connection fields are in band 2
    QCOMPARE(w()->width(), 1067);
    click(w()->btnVouchAsSafe);
    click(w()->btnZero); // start untrusted: the vouch caption must come from the projector
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));

    typeInto(w()->textFieldJVCprojectorIP, QStringLiteral(" 127.0.0.1 "));
    typeInto(w()->textFieldJVCprojectorPassword, QStringLiteral(" tulip wax "));
    QCOMPARE(w()->textFieldJVCprojectorIP->text(), QStringLiteral(" 127.0.0.1 "));
    click(w()->btnConnect);
    QCOMPARE(vornJVCcomms::projectorAddress, QStringLiteral("127.0.0.1"));
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("tulip wax"));
    QVERIFY(!vornJVCcomms::projectorUseSHA256);

    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(2));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), script.redZones);
    QCOMPARE(vornJVCcomms::zoneDataBLUE->stringOfBlock(), script.blueZones);
    for (QPushButton *b : {w()->btnZoneUPLOAD, w()->btnZoneSave, w()->btnZoneUPLOADRED, w()->btnZoneUPLOADBLUE})
        QVERIFY(b->isEnabled());
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.requests.size(), 2); // the password was right both times
    QCOMPARE(rec.commands, (QList<QByteArray>{hex("3F 89 01 50 52 0A"), hex("3F 89 01 50 42 0A")}));
    QVERIFY(logOf().contains(QStringLiteral("Projector sent red zone data")));
    QVERIFY(!logOf().contains(QStringLiteral("tulip"))); // the password never shows in the log

    // Back to the keys: a click beside the controls, then Space, Up, Shift+Up.
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 150));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    QVERIFY(waitForConnections(3));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up, Qt::ShiftModifier);
    QVERIFY(waitForConnections(4));
    QCOMPARE(m_fake->record().uploadedBlocks.constLast(), nudged(script.redZones, 0, 5));
    QCOMPARE(m_fake->record().commands.mid(2), (QList<QByteArray>{hex("21 89 01 50 52 0A"), hex("21 89 01 50 52 0A")}));
}

void TstProjectorWindow::nudgesReachTheProjector_data()
{
    QTest::addColumn<QList<int>>("keys"); // key codes; Shift is added to negative ones
    QTest::addColumn<int>("dH");
    QTest::addColumn<int>("dV");
    QTest::addColumn<bool>("wholePanel");
    QTest::newRow("space, up, shift+up: V raised by 5") << QList<int>{Qt::Key_Space, Qt::Key_Up, -Qt::Key_Up} << 0 << 5
                                                         << false;
    QTest::newRow("k, l, l, j: H raised by 1") << QList<int>{Qt::Key_K, Qt::Key_L, Qt::Key_L, Qt::Key_J} << 1 << 0
                                               << false;
    QTest::newRow("w, m: the whole panel left and down") << QList<int>{Qt::Key_W, Qt::Key_M} << -1 << -1 << true;
}

void TstProjectorWindow::nudgesReachTheProjector()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, dH);
    QFETCH(int, dV);
    QFETCH(bool, wholePanel);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    const QByteArray red = fakeZones(3);
    const QByteArray blue = fakeZones(4);
    trust(red, blue);
    showActive();
    for (int k : keys) {
        QTest::keyClick(w()->windowHandle(), Qt::Key(std::abs(k)), k < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(waitForConnections(m_fake->record().connections)); // let the exchange finish before the next key
    }
    const QByteArray expected = wholePanel ? nudged(red, dH, dV, -1) : nudged(red, dH, dV);
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->record().uploadedBlocks.value(m_fake->record().uploadedBlocks.size() - 1),
                              expected, 5000);
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), expected);
    QCOMPARE(vornJVCcomms::zoneDataBLUE->stringOfBlock(), blue);
    for (const QByteArray &command : m_fake->record().commands)
        QCOMPARE(command, hex("21 89 01 50 52 0A")); // red uploads only
}

void TstProjectorWindow::quickNudgesToASlowProjectorAllArrive()
{
    FakeProjector::Script script;
    script.fault = FakeProjector::Fault::SlowReply;
    script.slowMs = 300;
    useFake(script);
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    const QByteArray red = fakeZones(5);
    trust(red, fakeZones(6));
    showActive();
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space); // adjust mode
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w()->windowHandle(), Qt::Key_I);
    QCOMPARE(m_beeps, 4); // four uploads refused while the first runs
    QCOMPARE(logOf().count(QStringLiteral("BUSY, send red panel skipped")), 4);
    QVERIFY(waitForConnections(1));
    // The block leaves when the projector is ready for it, and by then it
    // carries every nudge; a nudge that came after it would go out once more.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fake->record().uploadedBlocks.isEmpty(), 5000);
    QVERIFY(waitForConnections(m_fake->record().connections));
    QCOMPARE(m_fake->record().uploadedBlocks.constLast(), nudged(red, 0, 5));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), nudged(red, 0, 5));
}

void TstProjectorWindow::uploadToProjectorSendsRedThenBlue()
{
    useFake();
    cWindJVCprojectorControl::blueUploadDelayMs = 400;
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    const QByteArray red = fakeZones(7);
    const QByteArray blue = fakeZones(8);
    trust(red, blue);
    showActive();
    click(w()->btnZoneUPLOAD);
    QVERIFY(waitForConnections(1));
    QCOMPARE(m_fake->record().uploadedBlocks, QList<QByteArray>{red});
    QVERIFY(waitForConnections(2));
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.commands, (QList<QByteArray>{hex("21 89 01 50 52 0A"), hex("21 89 01 50 42 0A")}));
    QCOMPARE(rec.uploadedBlocks, (QList<QByteArray>{red, blue}));
    QVERIFY(logOf().contains(QStringLiteral("<== Red zone data sent to projector")));
    QVERIFY(logOf().contains(QStringLiteral("<== Blue zone data sent to projector")));
    // Upload RED and Upload BLUE send their own panel at once.
    click(w()->DisclosureTriangle1);
    click(w()->DisclosureTriangle2);
    click(w()->btnZoneUPLOADBLUE);
    QVERIFY(waitForConnections(3));
    click(w()->btnZoneUPLOADRED);
    QVERIFY(waitForConnections(4));
    QCOMPARE(m_fake->record().uploadedBlocks.mid(2), (QList<QByteArray>{blue, red}));
    QVERIFY(!w()->timeSendBlueDelayed->isActive());
}

void TstProjectorWindow::blueUploadFollowsTheLastPress()
{
    useFake();
    cWindJVCprojectorControl::blueUploadDelayMs = 400;
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    trust(fakeZones(9), fakeZones(10));
    showActive();
    click(w()->btnZoneUPLOAD);
    QTest::qWait(200);
    click(w()->btnZoneUPLOAD); // re-arms the delayed blue upload
    QTest::qWait(250);         // 450 ms after the first press, 250 after the second
    auto blueUploads = [this] { return m_fake->record().commands.count(hex("21 89 01 50 42 0A")); };
    QCOMPARE(blueUploads(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(blueUploads(), 1, 5000);
    QTest::qWait(500);
    QCOMPARE(blueUploads(), 1);
    QCOMPARE(m_fake->record().commands.count(hex("21 89 01 50 52 0A")), 2);
}

void TstProjectorWindow::commandsSendTheirBytesOnce_data()
{
    QTest::addColumn<QString>("control"); // a button's name, or "key:" and the key code
    QTest::addColumn<QByteArray>("bytes");
    const QList<std::pair<const char *, const char *>> rows{
        {"btnPowerOn", "21 89 01 50 57 31 0A"},
        {"btnFocusNear", "21 89 01 49 4E 31 4E 0A"},
        {"btnFocusFar", "21 89 01 49 4E 31 46 0A"},
        {"btnShiftUp", "21 89 01 49 4E 31 55 0A"},
        {"btnShiftDown", "21 89 01 49 4E 31 44 0A"},
        {"btnShiftLeft", "21 89 01 49 4E 31 4C 0A"},
        {"btnShiftRight", "21 89 01 49 4E 31 52 0A"},
        {"btnZoomTele", "21 89 01 49 4E 31 54 0A"},
        {"btnZoomWide", "21 89 01 49 4E 31 57 0A"},
        {"btnEshiftOn", "21 89 01 50 4D 55 53 31 0A"},
        {"btnEshiftOff", "21 89 01 50 4D 55 53 30 0A"},
        {"btnHideToggle", "21 89 01 52 43 37 33 31 44 0A"},
        {"btnIrisAuto1", "21 89 01 50 4D 44 49 31 0A"},
        {"btnIrisAuto2", "21 89 01 50 4D 44 49 32 0A"},
        {"btnIrisManual", "21 89 01 50 4D 44 49 30 0A"},
        {"btnRemoteCodeA", "21 89 01 53 55 52 43 30 0A"},
        {"btnRemoteCodeB", "21 89 01 53 55 52 43 31 0A"},
        {"key:45", "21 89 01 49 4E 31 4E 0A"},     // "-"
        {"key:61", "21 89 01 49 4E 31 46 0A"},     // "="
        {"key:96", "21 89 01 52 43 37 33 31 44 0A"}, // grave accent
        {"key:16777216", "21 89 01 52 43 37 33 31 44 0A"}, // Escape
    };
    for (const auto &[control, bytes] : rows)
        QTest::newRow(control) << QString::fromLatin1(control) << hex(bytes);
}

void TstProjectorWindow::commandsSendTheirBytesOnce()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, bytes);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    click(w()->DisclosureTriangle1); // bands 1 and 2
    if (control.startsWith(QLatin1String("key:"))) {
        QTest::keyClick(w()->windowHandle(), Qt::Key(control.mid(4).toInt()));
    } else {
        auto *b = w()->findChild<QWidget *>(control);
        QVERIFY(b && b->isVisible() && b->isEnabled());
        click(b);
    }
    QVERIFY(waitForConnections(1));
    QTest::qWait(50);
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.connections, 1);
    QCOMPARE(rec.commands, QList<QByteArray>{bytes});
    QCOMPARE(m_beeps, 0);
    QVERIFY(w()->isVisible());
}

void TstProjectorWindow::standbyIsSentTwice()
{
    useFake();
    cWindJVCprojectorControl::secondStandbyDelayMs = 300;
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    for (bool verbose : {false, true}) {
        w()->CheckBoxVerbose->setChecked(verbose);
        m_fake->clearRecord();
        w()->tShow->clear();
        click(w()->btnStandby);
        QVERIFY(waitForConnections(1));
        QCOMPARE(m_fake->record().connections, 1);
        QVERIFY(waitForConnections(2));
        QCOMPARE(m_fake->record().commands,
                 (QList<QByteArray>{hex("21 89 01 50 57 30 0A"), hex("21 89 01 50 57 30 0A")}));
        QCOMPARE(logOf().contains(QStringLiteral("Sending 2nd Power Standby.")), verbose);
    }
    // Power on sends once and arms nothing.
    m_fake->clearRecord();
    click(w()->btnPowerOn);
    QVERIFY(waitForConnections(1));
    QTest::qWait(400);
    QCOMPARE(m_fake->record().connections, 1);
}

void TstProjectorWindow::getGammaIsBoundButNeverShown()
{
    FakeProjector::Script script; // the password field's "tulipwax" is copied too
    script.expectedRequest = vornJVCcomms::passwordRequest("tulipwax", false, vornJVCcomms::kDefaultShaSuffix);
    useFake(script);
    showActive();
    click(w()->DisclosureTriangle1);
    click(w()->DisclosureTriangle2); // all three bands
    QVERIFY(!w()->btnGetGamma->isVisible());
    typeInto(w()->textFieldJVCprojectorIP, QStringLiteral("127.0.0.1 "));
    w()->btnGetGamma->click(); // its handler is bound all the same
    QCOMPARE(vornJVCcomms::projectorAddress, QStringLiteral("127.0.0.1"));
    QVERIFY(waitForConnections(1));
    QCOMPARE(m_fake->record().commands.value(0), hex("3F 89 01 50 4D 44 52 0A"));
    QVERIFY(waitForConnections(3)); // red, green, blue tables
}

void TstProjectorWindow::irisPopupSendsTheAperture_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("bytes"); // empty: nothing sent
    QTest::newRow("Iris sends nothing") << 0 << QByteArray();
    QTest::newRow("0") << 1 << hex("21 89 01 50 4D 4C 41 30 30 30 30 0A");
    QTest::newRow("-7") << 8 << hex("21 89 01 50 4D 4C 41 46 46 46 39 0A");
    QTest::newRow("-15") << 16 << hex("21 89 01 50 4D 4C 41 46 46 46 31 0A");
}

void TstProjectorWindow::irisPopupSendsTheAperture()
{
    QFETCH(int, row);
    QFETCH(QByteArray, bytes);
    useFake();
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    click(w()->DisclosureTriangle1);
    // The popup opens for use once the projector acknowledges manual iris.
    QVERIFY(!w()->PopupMenuIris->isEnabled());
    click(w()->btnIrisManual);
    QVERIFY(!w()->PopupMenuIris->isEnabled()); // not before the acknowledgement
    QTRY_VERIFY_WITH_TIMEOUT(w()->PopupMenuIris->isEnabled(), 5000);
    QVERIFY(waitForConnections(1));
    m_fake->clearRecord();
    if (row == 0) { // "Iris" is shown: pick another row first, then "Iris" again
        w()->PopupMenuIris->setCurrentIndex(3);
        QVERIFY(waitForConnections(1));
        m_fake->clearRecord();
    }

    // Open the popup and walk to the row with the arrow keys, as a user can.
    QComboBox *popup = w()->PopupMenuIris;
    click(popup);
    QAbstractItemView *view = popup->view();
    QTRY_VERIFY(view->isVisible());
    const int steps = row - popup->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(view, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(popup->currentIndex(), row);
    if (bytes.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(m_fake->record().connections, 0);
    } else {
        QVERIFY(waitForConnections(1));
        QCOMPARE(m_fake->record().commands, QList<QByteArray>{bytes});
    }
    QCOMPARE(popup->currentIndex(), row); // not set back to "Iris"

    // An automatic mode closes the popup again.
    m_fake->clearRecord();
    // The offscreen platform leaves the focus on the closed popup's window.
    showActive();
    QVERIFY(w()->btnIrisAuto2->isEnabled());
    click(w()->btnIrisAuto2);
    QTRY_VERIFY_WITH_TIMEOUT(!w()->PopupMenuIris->isEnabled(), 5000);
}

void TstProjectorWindow::connectWhileBusyStillCopiesTheFields()
{
    FakeProjector::Script script;
    script.fault = FakeProjector::Fault::SlowReply;
    script.slowMs = 500;
    useFake(script);
    vornJVCcomms::projectorAddress = QStringLiteral("127.0.0.1");
    showActive();
    click(w()->DisclosureTriangle1);
    typeInto(w()->textFieldJVCprojectorIP, QStringLiteral("127.0.0.1"));
    click(w()->btnZoomWide); // a slow exchange is under way
    QVERIFY(vornJVCcomms::VornJVCsocket->state() != vornJVCcomms::commState::idle);

    typeInto(w()->textFieldJVCprojectorPassword, QStringLiteral("  new pass "));
    click(w()->CheckBoxSHA);
    QSignalSpy painted(appGlobals::winMain, &cWindMain::framePainted);
    click(w()->btnConnect);
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("new pass"));
    QVERIFY(vornJVCcomms::projectorUseSHA256);
    QCOMPARE(m_beeps, 1);
    QVERIFY(!w()->CheckBoxVerbose->isChecked());
    QCOMPARE(logOf().count(QStringLiteral("BUSY, get red, then blue panel skipped")), 1);
    QVERIFY(painted.wait(2000));
    // Unticking the box later leaves the stored choice until the next Connect.
    click(w()->CheckBoxSHA);
    QVERIFY(vornJVCcomms::projectorUseSHA256);
    QVERIFY(waitForConnections(1));
    QCOMPARE(m_fake->record().connections, 1);
}

void TstProjectorWindow::onlyTheLoopbackAddressIsDialled()
{
    useFake();
    showActive();
    QCOMPARE(w()->textFieldJVCprojectorIP->text(), QStringLiteral("192.168.0.2"));
    QTest::ignoreMessage(QtWarningMsg,
                         "test guard: the projector link was asked to dial 192.168.0.2 and refused");
    click(w()->btnConnect);
    QCOMPARE(vornJVCcomms::projectorAddress, QStringLiteral("192.168.0.2"));
    QCOMPARE(vornJVCcomms::VornJVCsocket->state(), vornJVCcomms::commState::idle);
    QVERIFY(logOf().contains(QStringLiteral("--> connection: the address 192.168.0.2 may not be dialled here")));
    QTest::qWait(50);
    QCOMPARE(m_fake->record().connections, 0);
}

namespace {

void clickCell(cSearcherListbox *list, int row, int column)
{
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

FakeProjector::Script projectorScript(const char *password, unsigned seed)
{
    FakeProjector::Script script;
    script.expectedRequest = vornJVCcomms::passwordRequest(password, false, vornJVCcomms::kDefaultShaSuffix);
    script.redZones = fakeZones(seed);
    script.blueZones = fakeZones(seed + 1);
    return script;
}

bool bothSafe()
{
    return vornJVCcomms::zoneDataRED && vornJVCcomms::zoneDataRED->safeToSend() && vornJVCcomms::zoneDataBLUE
           && vornJVCcomms::zoneDataBLUE->safeToSend();
}

bool notSafe(const std::unique_ptr<cZoneDataRecord> &record) { return !record || !record->safeToSend(); }

// All three bands open (the list is in the third) and the list holding two
// projectors at one address, told apart by their passwords: row 0 "Hall A"
// ("amber"), row 1 "Hall B" ("basalt"); neither chosen yet.
cSearcherListbox *twoProjectorsAtOneAddress(cWindJVCprojectorControl *window)
{
    window->DisclosureTriangle1->setValue(false);
    window->DisclosureTriangle2->setValue(false);
    cSearcherListbox *list = window->projectorList;
    list->DeleteAllRows();
    list->AddRow({QStringLiteral("."), QStringLiteral("Hall A"), QStringLiteral("amber"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLA")});
    list->AddRow({QStringLiteral("."), QStringLiteral("Hall B"), QStringLiteral("basalt"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLB")});
    return list;
}

const QString kEndedLine = QStringLiteral("The exchange with the previous projector (127.0.0.1 port %1) was ended "
                                          "because another projector was chosen.");

} // namespace

// Two projectors at one address (two names, two passwords). Connect && Get
// on row A, and row B is chosen at some moment of A's exchange, which the
// fake holds there: from the choice on, A hears nothing more and nothing of
// A's reaches B, whatever the user presses, until B's own zones are read.
// Mended: choosing a row greyed the buttons but left the records safe, and
// an exchange under way went on: its red block was stored and trusted, the
// chained blue read went to the new projector, and the next nudge uploaded
// A's whole panel into B.
void TstProjectorWindow::choosingAnotherProjectorEndsTheExchange_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("endedLines");
    QTest::newRow("link idle, A's zones read") << "idle" << 0;
    QTest::newRow("before the greeting") << "greeting" << 1;
    QTest::newRow("after the ready reply") << "ready" << 1;
    QTest::newRow("in the middle of the red block") << "red block" << 1;
    QTest::newRow("between the red block and the blue read") << "chain" << 1;
    QTest::newRow("in the middle of the blue block") << "blue block" << 1;
    QTest::newRow("during an upload") << "upload" << 1;
}

void TstProjectorWindow::choosingAnotherProjectorEndsTheExchange()
{
    QFETCH(QString, moment);
    QFETCH(int, endedLines);
    const FakeProjector::Script hallA = projectorScript("amber", 21);
    const FakeProjector::Script hallB = projectorScript("basalt", 31);
    FakeProjector::Script held = hallA; // the fake holds A's exchange at the moment
    held.slowMs = 600;
    if (moment == QLatin1String("greeting")) {
        held.fault = FakeProjector::Fault::GreetingDelayed;
    } else if (moment == QLatin1String("ready")) {
        held.fault = FakeProjector::Fault::SlowReply;
    } else if (moment == QLatin1String("red block") || moment == QLatin1String("blue block")) {
        held.fault = FakeProjector::Fault::BlockHeld;
        held.faultLetters = moment == QLatin1String("red block") ? "PR" : "PB";
    }
    const bool holdUpload = moment == QLatin1String("upload");
    useFake(holdUpload ? hallA : held);
    if (moment == QLatin1String("chain"))
        vornJVCcomms::linkTimings().chainMs = 800;
    showActive();
    cSearcherListbox *list = twoProjectorsAtOneAddress(w());
    const QString ended = kEndedLine.arg(vornJVCcomms::projectorPort);

    // Row A, adjust mode, Connect && Get, held at the moment.
    clickCell(list, 0, 0);
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("amber"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space);
    QVERIFY(!w()->arrowKeySelectZoneMode());
    click(w()->btnConnect);
    const auto state = [] { return vornJVCcomms::VornJVCsocket->state(); };
    using vornJVCcomms::commState;
    if (moment == QLatin1String("greeting")) {
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().connections == 1 && state() == commState::connecting, 5000);
    } else if (moment == QLatin1String("ready")) {
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().commands.size() == 1 && state() == commState::getRedZonesRequested,
                                 5000);
    } else if (moment == QLatin1String("red block")) {
        QTRY_COMPARE_WITH_TIMEOUT(state(), commState::awaitingRedZones, 5000);
    } else if (moment == QLatin1String("chain")) {
        QTRY_VERIFY_WITH_TIMEOUT(logOf().contains(QStringLiteral("Projector sent red zone data")), 5000);
        QCOMPARE(state(), commState::idle);
        QVERIFY(vornJVCcomms::zoneDataRED->safeToSend()); // A's red block, taken while A was in use
    } else if (moment == QLatin1String("blue block")) {
        QTRY_COMPARE_WITH_TIMEOUT(state(), commState::awaitingBlueZones, 5000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
        QVERIFY(waitForConnections(2));
        QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), hallA.redZones);
        if (holdUpload) { // a nudge's upload, held before the projector is ready for the block
            held.fault = FakeProjector::Fault::SlowReply;
            m_fake->setScript(held);
            QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
            QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().commands.size() == 3
                                         && state() == commState::sendRedZonesRequested,
                                     5000);
        }
    }
    QCOMPARE(logOf().count(ended), 0);

    // Row B: everything under way with A ends at once.
    const FakeProjector::Record atChoice = m_fake->record();
    clickCell(list, 1, 0);
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("basalt"));
    QCOMPARE(state(), commState::idle);
    QVERIFY(notSafe(vornJVCcomms::zoneDataRED));
    QVERIFY(notSafe(vornJVCcomms::zoneDataBLUE));
    QCOMPARE(logOf().count(ended), endedLines);
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
    QVERIFY(!w()->btnZoneUPLOAD->isEnabled());
    m_fake->setScript(hallB);
    const qsizetype logBefore = logOf().size();

    // What A's fake would still have sent, and the chained read, have had
    // their time. Then Up in adjust mode, Interpolate and Upload to
    // Projector: every upload is refused by the link with its line.
    QTest::qWait(held.slowMs + 300);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    vornJVCcomms::ZoneAtXYmark(2, 5);
    vornJVCcomms::ZoneAtXYmark(8, 5);
    QVERIFY(w()->btnInterpolate->isEnabled());
    click(w()->btnInterpolate);
    w()->btnZoneUPLOAD_Action(); // as if the greyed button could be pressed
    QTest::qWait(cWindJVCprojectorControl::blueUploadDelayMs + 300); // the delayed blue upload too
    const QString after = logOf().mid(logBefore);
    QCOMPARE(after.count(QStringLiteral("Red zone data not safe to send")), 3);
    QCOMPARE(after.count(QStringLiteral("Blue zone data not safe to send")), 1);
    QVERIFY2(!after.contains(QStringLiteral("Projector sent")), qPrintable(after));
    QVERIFY2(!after.contains(QStringLiteral("<== Connecting")), qPrintable(after));
    const FakeProjector::Record quiet = m_fake->record();
    QCOMPARE(quiet.connections, atChoice.connections);
    QCOMPARE(quiet.received, atChoice.received); // not one byte since the choice
    QCOMPARE(quiet.uploadedBlocks, atChoice.uploadedBlocks);
    QVERIFY(notSafe(vornJVCcomms::zoneDataRED));
    QVERIFY(notSafe(vornJVCcomms::zoneDataBLUE));
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
    QCOMPARE(logOf().count(ended), endedLines);
    vornJVCcomms::ZoneAtXYclearAllMarks();

    // Connect && Get reads B's own zones; one Up then uploads exactly B's
    // block with one changed point.
    m_fake->clearRecord();
    click(w()->btnConnect);
    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(2));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), hallB.redZones);
    QCOMPARE(vornJVCcomms::zoneDataBLUE->stringOfBlock(), hallB.blueZones);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    QVERIFY(waitForConnections(3));
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.uploadedBlocks, QList<QByteArray>{nudged(hallB.redZones, 0, 1)});
    int changedBytes = 0;
    for (int i = 0; i < 256; ++i)
        changedBytes += rec.uploadedBlocks.first().at(i) != hallB.redZones.at(i);
    QCOMPARE(changedBytes, 1); // V of point (5, 5)
    QCOMPARE(rec.refusedRequests, 0);
    QCOMPARE(logOf().count(ended), endedLines);
}

// The other way to another projector: its address or password typed into
// the fields, then Connect && Get. The records, read from the projector used
// until then, are untrusted at once, so that nothing of them reaches the new
// one when its read fails or is refused as busy. Mended: they stayed trusted
// and the next nudge uploaded the other projector's whole panel.
void TstProjectorWindow::typedFieldsNamingAnotherProjector_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("the new projector's read fails") << "read fails";
    QTest::newRow("Connect && Get refused as busy") << "busy";
}

void TstProjectorWindow::typedFieldsNamingAnotherProjector()
{
    QFETCH(QString, moment);
    const FakeProjector::Script hallA = projectorScript("amber", 51);
    const FakeProjector::Script hallB = projectorScript("basalt", 61);
    useFake(hallA);
    showActive();
    click(w()->DisclosureTriangle1); // the connection fields are in band 2
    typeInto(w()->textFieldJVCprojectorIP, QStringLiteral("127.0.0.1"));
    typeInto(w()->textFieldJVCprojectorPassword, QStringLiteral("amber"));
    click(w()->btnConnect);
    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(2));
    QVERIFY(bothSafe());

    if (moment == QLatin1String("busy")) { // A's greeting is held: an exchange is under way
        FakeProjector::Script held = hallA;
        held.fault = FakeProjector::Fault::GreetingDelayed;
        held.slowMs = 600;
        m_fake->setScript(held);
        click(w()->btnZoomWide);
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().connections == 3, 5000);
    }
    // B's password typed; the fake is still A, which refuses it.
    typeInto(w()->textFieldJVCprojectorPassword, QStringLiteral("basalt"));
    click(w()->btnConnect);
    QCOMPARE(vornJVCcomms::projectorPassword, QStringLiteral("basalt"));
    QVERIFY(notSafe(vornJVCcomms::zoneDataRED));
    QVERIFY(notSafe(vornJVCcomms::zoneDataBLUE));
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
    QTRY_COMPARE_WITH_TIMEOUT(vornJVCcomms::VornJVCsocket->state(), vornJVCcomms::commState::idle, 5000);
    if (moment == QLatin1String("busy"))
        QVERIFY(logOf().contains(QStringLiteral("BUSY, get red, then blue panel skipped")));
    else
        QVERIFY(logOf().contains(QStringLiteral("refused the password")));

    // Now the projector at that address takes B's password: a nudge and an
    // upload send it nothing of A's.
    m_fake->setScript(hallB);
    m_fake->clearRecord();
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 150)); // back to the keys
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space);
    QVERIFY(!w()->arrowKeySelectZoneMode());
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    w()->btnZoneUPLOAD_Action(); // as if the greyed button could be pressed
    QTest::qWait(cWindJVCprojectorControl::blueUploadDelayMs + 300);
    QCOMPARE(m_fake->record().connections, 0);
    QVERIFY(m_fake->record().uploadedBlocks.isEmpty());
    QVERIFY(logOf().contains(QStringLiteral("Red zone data not safe to send")));

    // B's own zones read, one Up uploads B's block with one changed point.
    click(w()->btnConnect);
    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(2));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), hallB.redZones);
    QTest::mouseClick(w(), Qt::LeftButton, Qt::NoModifier, QPoint(440, 150));
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    QVERIFY(waitForConnections(3));
    QCOMPARE(m_fake->record().uploadedBlocks, QList<QByteArray>{nudged(hallB.redZones, 0, 1)});
}

// The projector in use chosen again: its zone data stay trusted and its
// exchange runs on, and every other step of a choice is done again: the
// fields are filled from the row, the settings are saved (with the rows
// added or edited in the list meanwhile), both reports run. Mended: the
// second choice changed nothing and saved nothing, so rows added since the
// last save were lost at the next start.
void TstProjectorWindow::choosingTheRowInUseAgain()
{
    FakeProjector::Script hallA = projectorScript("amber", 41);
    useFake(hallA);
    showActive();
    cSearcherListbox *list = twoProjectorsAtOneAddress(w());
    clickCell(list, 0, 0);
    click(w()->btnConnect);
    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(2));
    QVERIFY(bothSafe());

    // Meanwhile a row is added, row A's name and prefix are edited, and the
    // fields are typed over without Connect && Get.
    list->AddRow({QStringLiteral("."), QStringLiteral("Hall C"), QStringLiteral("cedar"), QString(),
                  QStringLiteral("127.0.0.1"), QStringLiteral("HALLC")});
    list->setCell(0, 1, QStringLiteral("Hall A, left"));
    list->setCell(0, 5, QStringLiteral("HALLA-L"));
    w()->textFieldJVCprojectorIP->setText(QStringLiteral("10.9.9.9"));
    w()->textFieldJVCprojectorName->setText(QStringLiteral("typed"));
    const QString path = prefs::settingsFilePath();
    QFile::remove(path);
    w()->eventProjectorIrisManual();

    clickCell(list, 0, 0);
    QVERIFY(bothSafe());
    QCOMPARE(w()->textFieldJVCprojectorName->text(), QStringLiteral("Hall A, left"));
    QCOMPARE(w()->textFieldJVCprojectorIP->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(w()->textFieldFilePrefix->text(), QStringLiteral("HALLA-L"));
    QCOMPARE(w()->windowTitle(), QStringLiteral("JVC Projector Control - Hall A, left"));
    QVERIFY(!w()->PopupMenuIris->isEnabled());                      // the iris report
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe")); // the not-safe report
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    cXML_Pref_Handler store;
    QVERIFY(store.usePreferenceFile(path) && store.useSegment(QStringLiteral("settings")));
    QCOMPARE(store.Retrieve(QStringLiteral("textFieldJVCprojectorName")).toString(), QStringLiteral("Hall A, left"));
    QCOMPARE(store.Retrieve(QStringLiteral("textFieldJVCprojectorIP")).toString(), QStringLiteral("127.0.0.1"));
    const QStringList rows = store.Retrieve(QStringLiteral("projectorList")).toString().split(u'\r');
    QCOMPARE(rows.size(), 4); // the heading and three rows
    QVERIFY2(rows.value(1).startsWith(QStringLiteral(">\tHall A, left\tamber\t")), qPrintable(rows.value(1)));
    QVERIFY2(rows.value(3).startsWith(QStringLiteral(".\tHall C\tcedar\t")), qPrintable(rows.value(3)));

    // Trusted still: the next nudge reaches the same projector.
    QTest::keyClick(w()->windowHandle(), Qt::Key_Space);
    QTest::keyClick(w()->windowHandle(), Qt::Key_Up);
    QVERIFY(waitForConnections(3));
    QCOMPARE(m_fake->record().uploadedBlocks, QList<QByteArray>{nudged(hallA.redZones, 0, 1)});

    // Chosen again while its own read is under way: the read goes on and
    // its data are trusted when it completes; nothing was ended.
    hallA.fault = FakeProjector::Fault::GreetingDelayed;
    hallA.slowMs = 400;
    hallA.redZones = fakeZones(51);
    m_fake->setScript(hallA);
    click(w()->btnConnect);
    QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().connections == 4, 5000);
    clickCell(list, 0, 0);
    QCOMPARE(w()->btnVouchAsSafe->text(), QStringLiteral("Vouch as Safe"));
    QTRY_COMPARE_WITH_TIMEOUT(w()->btnVouchAsSafe->text(), QStringLiteral("Trusted Data"), 5000);
    QVERIFY(waitForConnections(5));
    QCOMPARE(vornJVCcomms::zoneDataRED->stringOfBlock(), hallA.redZones);
    QVERIFY(bothSafe());
    QVERIFY(!logOf().contains(QStringLiteral("another projector was chosen")));
}

void TstProjectorWindow::failuresSayWhatHappened_data()
{
    QTest::addColumn<int>("failure"); // 0 PJNAK, 1 closes at once, 2 refused, 3 silent
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("PJNAK (mended)") << 0
                           << "--> PJNAK: the projector at <where> refused the password. Check the password and the "
                              "SHA box."
                           << true;
    QTest::newRow("closes at once (mended)") << 1
                                    << "--> The projector at <where> closed the connection before the exchange ended."
                                    << true;
    QTest::newRow("refused (mended)") << 2
                             << "--> Connection refused by <where>: nothing answers there. Check the IP address and "
                                "that the projector is on with its network control enabled."
                             << true;
    QTest::newRow("silent") << 3 << "Communication timed out." << false;
}

// Each failure as the user meets it: Connect && Get from the typed fields,
// Verbose off, the forced line in the log and the time until the link is
// idle again (the program's 2500 ms watchdog).
void TstProjectorWindow::failuresSayWhatHappened()
{
    QFETCH(int, failure);
    QFETCH(QString, line);
    QFETCH(bool, atOnce);
    FakeProjector::Script script;
    script.expectedRequest = vornJVCcomms::passwordRequest("right one", false, vornJVCcomms::kDefaultShaSuffix);
    if (failure == 1)
        script.fault = FakeProjector::Fault::CloseAtOnce;
    if (failure == 3)
        script.fault = FakeProjector::Fault::SilentAfterAccept;
    useFake(script);
    vornJVCcomms::linkTimings().watchdogMs = 2500;
    if (failure == 2) {
        QTcpServer server; // a port where nothing listens
        server.listen(QHostAddress::LocalHost, 0);
        vornJVCcomms::projectorPort = server.serverPort();
    }
    showActive();
    w()->DisclosureTriangle1->setValue(false);
    w()->textFieldJVCprojectorIP->setText(QStringLiteral("127.0.0.1"));
    w()->textFieldJVCprojectorPassword->setText(QStringLiteral("wrong one"));
    line.replace(QStringLiteral("<where>"), QStringLiteral("127.0.0.1 port %1").arg(vornJVCcomms::projectorPort));

    QElapsedTimer clock;
    clock.start();
    click(w()->btnConnect);
    QDeadlineTimer deadline(6000);
    while (vornJVCcomms::VornJVCsocket->state() != vornJVCcomms::commState::idle && !deadline.hasExpired())
        QTest::qWait(1);
    const qint64 ms = clock.elapsed();
    qInfo("%s: idle after %lld ms", QTest::currentDataTag(), ms);
    QCOMPARE(vornJVCcomms::VornJVCsocket->state(), vornJVCcomms::commState::idle);
    QVERIFY(!w()->CheckBoxVerbose->isChecked());
    QVERIFY2(logOf().split(u'\n').contains(line), qPrintable(logOf()));
    QVERIFY(!logOf().contains(QStringLiteral("wrong one"))); // never the password
    if (atOnce) {
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms))); // well before the watchdog
        QVERIFY(!logOf().contains(QStringLiteral("Communication timed out.")));
    } else {
        QVERIFY2(ms >= 2300, qPrintable(QString::number(ms))); // the watchdog's timer may fire up to 5 % early
    }
    // Nothing follows: no command, no blue read, no second connection.
    QTest::qWait(300);
    const FakeProjector::Record rec = m_fake->record();
    QCOMPARE(rec.connections, failure == 2 ? 0 : 1);
    QVERIFY(rec.commands.isEmpty());
    QCOMPARE(rec.refusedRequests, failure == 0 ? 1 : 0);
    QCOMPARE(logOf().count(QStringLiteral("<== Connecting")), 1);
    QCOMPARE(m_beeps, 0);
}
