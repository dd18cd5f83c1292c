// The zone overlay: its shapes, texts, colours and pens as values, how it
// reads the link's state, and what it leaves on a picture.

#include "linktestsupport.h"

#include "platform/drawcontext.h"
#include "projector/link/zoneedits.h"
#include "projector/link/zoneoverlay.h"

#include <QGuiApplication>
#include <QTest>

using namespace vornJVCcomms;
using Item = ZoneOverlayItem;
using Kind = ZoneOverlayItem::Kind;
using Role = ZoneOverlayItem::Role;

// Tests three functions of the zone overlay. zoneOverlay turns a ZoneOverlayState into an ordered
// list of ZoneOverlayItem values: rects, ovals, lines and texts, each with a role, colour and pen.
// zoneOverlayState fills such a state from the link's records, the window and the marks.
// drawZoneOverlay paints the list. Most tests compare items as numbers; the pixel tests draw on a
// picture and probe colours. The helpers pick items by role and read their a, b, c and d fields as
// a box, a line or an anchor. QRectF is declared as a metatype so it can serve as a test data
// column.
Q_DECLARE_METATYPE(QRectF)

namespace {

// A state on a 1920 x 1080 canvas at point (5, 5), red, safe to send, select mode.
ZoneOverlayState referenceState()
{
    ZoneOverlayState s;
    s.width = 1920;
    s.height = 1080;
    s.x = 5;
    s.y = 5;
    s.colour = red;
    s.safeToSend = true;
    return s;
}

// Keeps the items' drawing order.
std::vector<Item> itemsOf(const ZoneOverlay &o, Role role)
{
    std::vector<Item> out;
    for (const Item &item : o.items)
        if (item.role == role)
            out.push_back(item);
    return out;
}

// Returns null when no item has the role; the tests dereference it, so each role asked for must be
// present.
const Item *firstOf(const ZoneOverlay &o, Role role)
{
    for (const Item &item : o.items)
        if (item.role == role)
            return &item;
    return nullptr;
}

// a and b are the top-left corner; c and d are the width and height.
QRectF boxOf(const Item &item) { return QRectF(item.a, item.b, item.c, item.d); }
// a and b are the start; c and d are the end.
QLineF lineOf(const Item &item) { return QLineF(item.a, item.b, item.c, item.d); }
QPointF anchorOf(const Item &item) { return QPointF(item.a, item.b); }

} // namespace

class TstZoneOverlay : public LinkTestCase
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void selectArrows();
    void alignArrows();
    void colours_data();
    void colours();
    void drawingOrder();
    void valueDisplay();
    void marks();
    void emptyCanvas_data();
    void emptyCanvas();

    void stateMakesMissingRecord();
    void stateFollowsPanelColour();
    void stateReadsWindowAndMarks();

    void pixelProbes();
    void pixelsOfWholePanelFrame();
};

// ---------------------------------------------------------------- geometry

void TstZoneOverlay::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("h0");
    QTest::addColumn<int>("v0");
    QTest::addColumn<QRectF>("outline");   // box, or frame with whole panel on
    QTest::addColumn<int>("outlinePen");
    QTest::addColumn<QRectF>("oval");
    QTest::addColumn<int>("ovalPen");
    QTest::addColumn<QString>("pointText");
    QTest::addColumn<QPointF>("pointAnchor");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPointF>("captionAnchor");

    // Cells are 1920 / 10 = 192 by 1080 / 10 = 108. The box is two cells wide and high, centred on
    // (960, 540): 960 - 192 = 768. The point text sits at 960 - 96, 540 - 54. The caption is 10
    // right of and 10 above the box's corner.
    QTest::newRow("select at the centre")
        << 1920 << 1080 << 5 << 5 << true << false << 0 << 0 << QRectF(768, 432, 384, 216) << 3
        << QRectF(862, 485, 192, 108) << 1 << "0, 0" << QPointF(864, 486) << "SELECT ZONE" << QPointF(778, 422);
    QTest::newRow("align at the centre")
        << 1920 << 1080 << 5 << 5 << false << false << 0 << 0 << QRectF(768, 432, 384, 216) << 3
        << QRectF(747, 420, 422, 237) << 4 << "0, 0" << QPointF(864, 486) << "ALIGN ZONE" << QPointF(778, 422);
    QTest::newRow("align, H and V at +31")
        << 1920 << 1080 << 5 << 5 << false << false << 31 << 31 << QRectF(768, 432, 384, 216) << 3
        << QRectF(841, 367, 422, 237) << 4 << "31, 31" << QPointF(864, 486) << "ALIGN ZONE" << QPointF(778, 422);
    // 768 - 96 + 96 + 0 = 768 left, 432 - 54 + 54 + 62 * 108 / 63 = 538.28 top.
    QTest::newRow("select, H and V at -31")
        << 1920 << 1080 << 5 << 5 << true << false << -31 << -31 << QRectF(768, 432, 384, 216) << 3
        << QRectF(768, 538, 192, 108) << 1 << "-31, -31" << QPointF(864, 486) << "SELECT ZONE" << QPointF(778, 422);
    // Left of the canvas the edges truncate toward zero: -97.5 gives -97, not -98.
    QTest::newRow("top-left point: only a quarter of the box shows")
        << 1920 << 1080 << 0 << 0 << true << false << 0 << 0 << QRectF(-192, -108, 384, 216) << 3
        << QRectF(-97, -54, 192, 108) << 1 << "0, 0" << QPointF(-96, -54) << "SELECT ZONE" << QPointF(-182, -118);
    QTest::newRow("bottom-right point runs past the edges")
        << 1920 << 1080 << 10 << 10 << true << false << 0 << 0 << QRectF(1728, 972, 384, 216) << 3
        << QRectF(1822, 1025, 192, 108) << 1 << "0, 0" << QPointF(1824, 1026) << "SELECT ZONE" << QPointF(1738, 962);
    // 1925 / 10 truncates to 192, so every number matches the 1920 canvas.
    QTest::newRow("1925 wide: cells stay 192")
        << 1925 << 1080 << 10 << 5 << true << false << 0 << 0 << QRectF(1728, 432, 384, 216) << 3
        << QRectF(1822, 485, 192, 108) << 1 << "0, 0" << QPointF(1824, 486) << "SELECT ZONE" << QPointF(1738, 422);
    // The whole-panel frame lies 20 in from each edge, 1880 x 1040, with a pen of 10.
    QTest::newRow("whole panel, select")
        << 1920 << 1080 << 5 << 5 << true << true << 0 << 0 << QRectF(20, 20, 1880, 1040) << 10
        << QRectF(862, 485, 192, 108) << 1 << "0, 0" << QPointF(864, 486) << "WHOLE PANEL SELECT" << QPointF(778, 422);
    QTest::newRow("whole panel, align")
        << 1920 << 1080 << 5 << 5 << false << true << 0 << 0 << QRectF(20, 20, 1880, 1040) << 10
        << QRectF(747, 420, 422, 237) << 4 << "0, 0" << QPointF(864, 486) << "WHOLE PANEL ALIGN" << QPointF(778, 422);
    // 3840 x 2160: cells 384 x 216; odd cells put the texts on half units.
    QTest::newRow("3840 x 2160 align")
        << 3840 << 2160 << 5 << 5 << false << false << 0 << 0 << QRectF(1536, 864, 768, 432) << 3
        << QRectF(1494, 840, 844, 475) << 4 << "0, 0" << QPointF(1728, 972) << "ALIGN ZONE" << QPointF(1546, 854);
    // Cells of 1005 / 10 = 100 and 605 / 10 = 60. Point (1, 1) is at (100, 60), so the box starts
    // at (0, 0) and the caption at (10, -10).
    QTest::newRow("canvas not a multiple of ten: 1005 x 605")
        << 1005 << 605 << 1 << 1 << true << false << 0 << 0 << QRectF(0, 0, 200, 120) << 3
        << QRectF(49, 29, 100, 60) << 1 << "0, 0" << QPointF(50, 30) << "SELECT ZONE" << QPointF(10, -10);
}

void TstZoneOverlay::geometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, select);
    QFETCH(bool, whole);
    QFETCH(int, h0);
    QFETCH(int, v0);
    QFETCH(QRectF, outline);
    QFETCH(int, outlinePen);
    QFETCH(QRectF, oval);
    QFETCH(int, ovalPen);
    QFETCH(QString, pointText);
    QFETCH(QPointF, pointAnchor);
    QFETCH(QString, caption);
    QFETCH(QPointF, captionAnchor);

    ZoneOverlayState s = referenceState();
    s.width = width;
    s.height = height;
    s.x = x;
    s.y = y;
    s.selectMode = select;
    s.wholePanel = whole;
    // The chosen point's H and V are written into the state's grids.
    s.h[x][y] = qint8(h0);
    s.v[x][y] = qint8(v0);
    const ZoneOverlay o = zoneOverlay(s);

    // The frame replaces the box; never both.
    QCOMPARE(itemsOf(o, Role::frame).size(), size_t(whole ? 1 : 0));
    QCOMPARE(itemsOf(o, Role::box).size(), size_t(whole ? 0 : 1));
    const Item &out = *firstOf(o, whole ? Role::frame : Role::box);
    QCOMPARE(out.kind, Kind::rect);
    QCOMPARE(boxOf(out), outline);
    QCOMPARE(out.pen, outlinePen);

    const Item &ov = *firstOf(o, Role::oval);
    QCOMPARE(ov.kind, Kind::oval);
    QCOMPARE(boxOf(ov), oval);
    QCOMPARE(ov.pen, ovalPen);

    const Item &pt = *firstOf(o, Role::pointValues);
    QCOMPARE(pt.kind, Kind::text);
    QCOMPARE(pt.text, pointText);
    QCOMPARE(anchorOf(pt), pointAnchor);

    const Item &cap = *firstOf(o, Role::caption);
    QCOMPARE(cap.kind, Kind::text);
    QCOMPARE(cap.text, caption);
    QCOMPARE(anchorOf(cap), captionAnchor);

    // Every row has twelve arrow lines; with valueDisplay and marks left unset, no value or mark
    // items appear.
    QCOMPARE(itemsOf(o, Role::arrow).size(), size_t(12));
    QVERIFY(itemsOf(o, Role::value).empty());
    QVERIFY(itemsOf(o, Role::mark).empty());
}

void TstZoneOverlay::selectArrows()
{
    const ZoneOverlay o = zoneOverlay(referenceState());
    const std::vector<Item> arrows = itemsOf(o, Role::arrow);
    // Each arrow runs 40 units out from the box's edge, with its head strokes 40 to either side of
    // the stem.
    const QList<QLineF> expected = {
        // up, down, left, right: stem first, then the two head strokes
        {960, 432, 960, 392}, {920, 432, 960, 392}, {1000, 432, 960, 392},
        {960, 648, 960, 688}, {920, 648, 960, 688}, {1000, 648, 960, 688},
        {728, 540, 768, 540}, {728, 540, 768, 580}, {728, 540, 768, 500},
        {1152, 540, 1192, 540}, {1152, 500, 1192, 540}, {1152, 580, 1192, 540},
    };
    QCOMPARE(arrows.size(), size_t(expected.size()));
    for (size_t k = 0; k < arrows.size(); ++k) {
        QCOMPARE(arrows[k].kind, Kind::line);
        QCOMPARE(lineOf(arrows[k]), expected[int(k)]);
        QCOMPARE(arrows[k].pen, 3);
        // Select-mode arrows are full red, brighter than the box's 191.
        QCOMPARE(arrows[k].colour, QColor(255, 0, 0));
    }
}

void TstZoneOverlay::alignArrows()
{
    ZoneOverlayState s = referenceState();
    s.selectMode = false;
    const ZoneOverlay o = zoneOverlay(s);
    const std::vector<Item> arrows = itemsOf(o, Role::arrow);
    // Oval (747, 420, 422, 237): R = 1169, B = 657, cx = 958, cy = 538.
    const QList<QLineF> expected = {
        {747, 538, 657, 538}, {657, 538, 672, 523}, {657, 538, 672, 553},
        {1169, 538, 1259, 538}, {1259, 538, 1244, 523}, {1259, 538, 1244, 553},
        {958, 420, 958, 330}, {958, 330, 943, 345}, {958, 330, 973, 345},
        {958, 657, 958, 747}, {958, 747, 943, 732}, {958, 747, 973, 732},
    };
    QCOMPARE(arrows.size(), size_t(expected.size()));
    for (size_t k = 0; k < arrows.size(); ++k) {
        QCOMPARE(lineOf(arrows[k]), expected[int(k)]);
        QCOMPARE(arrows[k].pen, 4);
        // Align-mode arrows take the box's colour, 191, 0, 0 when safe.
        QCOMPARE(arrows[k].colour, QColor(191, 0, 0));
    }
}

// ---------------------------------------------------------------- colours

void TstZoneOverlay::colours_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("safe");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QColor>("active");    // frame or box, oval, point values
    QTest::addColumn<QColor>("arrows");    // and the caption

    QTest::newRow("red safe, select") << 0 << true << true << QColor(191, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("red not safe, select") << 0 << false << true << QColor(120, 40, 40) << QColor(255, 0, 0);
    QTest::newRow("red safe, align") << 0 << true << false << QColor(191, 0, 0) << QColor(191, 0, 0);
    QTest::newRow("red not safe, align") << 0 << false << false << QColor(120, 40, 40) << QColor(120, 40, 40);
    QTest::newRow("blue safe, select") << 2 << true << true << QColor(0, 0, 255) << QColor(0, 0, 255);
    QTest::newRow("blue not safe, select") << 2 << false << true << QColor(20, 20, 120) << QColor(0, 0, 255);
    QTest::newRow("blue not safe, align") << 2 << false << false << QColor(20, 20, 120) << QColor(20, 20, 120);
    // Colour 1 is drawn in the blue colours.
    QTest::newRow("colour 1 counts as blue") << 1 << true << false << QColor(0, 0, 255) << QColor(0, 0, 255);
}

void TstZoneOverlay::colours()
{
    QFETCH(int, colour);
    QFETCH(bool, safe);
    QFETCH(bool, select);
    QFETCH(QColor, active);
    QFETCH(QColor, arrows);
    // Each row is checked with the box and with the whole-panel frame.
    for (const bool whole : {false, true}) {
        ZoneOverlayState s = referenceState();
        s.colour = colour;
        s.safeToSend = safe;
        s.selectMode = select;
        s.wholePanel = whole;
        // Values and one mark are switched on so their fixed colours are checked in every row.
        s.valueDisplay = true;
        s.marks[2][3] = true;
        const ZoneOverlay o = zoneOverlay(s);
        for (const Item &item : o.items) {
            switch (item.role) {
            case Role::frame:
            case Role::box:
            case Role::oval:
            case Role::pointValues:
                QCOMPARE(item.colour, active);
                break;
            case Role::arrow:
            case Role::caption:
                QCOMPARE(item.colour, arrows);
                break;
            case Role::value:
                QCOMPARE(item.colour, QColor(130, 130, 130));
                break;
            case Role::mark:
                QCOMPARE(item.colour, QColor(191, 0, 255));
                break;
            }
            // Every item is fully opaque.
            QVERIFY(item.colour.alpha() == 255);
        }
    }
}

void TstZoneOverlay::drawingOrder()
{
    ZoneOverlayState s = referenceState();
    s.valueDisplay = true;
    s.marks[0][0] = true;
    s.marks[10][10] = true;
    const ZoneOverlay o = zoneOverlay(s);
    // Box, oval, point values, 12 arrows, caption, then per point its value and its mark.
    QList<Role> roles;
    for (const Item &item : o.items)
        roles << item.role;
    QCOMPARE(roles.mid(0, 3), (QList<Role>{Role::box, Role::oval, Role::pointValues}));
    QCOMPARE(roles.mid(3, 12), QList<Role>(12, Role::arrow));
    QCOMPARE(roles.at(15), Role::caption);
    QCOMPARE(roles.at(16), Role::value);
    QCOMPARE(roles.at(17), Role::mark);       // (0, 0) right after its value
    QCOMPARE(roles.last(), Role::mark);       // (10, 10) after the last value
    QCOMPARE(roles.at(roles.size() - 2), Role::value);
    // 16 fixed items (box, oval, point values, 12 arrows and the caption), 121 values and the two
    // marks.
    QCOMPARE(o.items.size(), size_t(16 + 121 + 2));
}

void TstZoneOverlay::valueDisplay()
{
    ZoneOverlayState s = referenceState();
    s.valueDisplay = true;
    s.h[3][2] = -7;
    s.v[3][2] = 12;
    const ZoneOverlay o = zoneOverlay(s);
    const std::vector<Item> values = itemsOf(o, Role::value);
    QCOMPARE(values.size(), size_t(121));
    // Row by row from the top, each from the left, on the compressed grid.
    QCOMPARE(anchorOf(values[0]), QPointF(28, 32));
    QCOMPARE(anchorOf(values[60]), QPointF(945, 547));
    QCOMPARE(anchorOf(values[120]), QPointF(1861, 1063));
    QCOMPARE(values[0].text, QStringLiteral("0,   0"));
    // Values are stored in row order at index x + 11 * y, so (3, 2) is index 25. Each value text
    // has three blanks after the comma.
    QCOMPARE(values[3 + 11 * 2].text, QStringLiteral("-7,   12"));
    // Every anchor is a whole unit.
    for (const Item &v : values)
        QVERIFY(v.a == std::trunc(v.a) && v.b == std::trunc(v.b));

    s.valueDisplay = false;
    QVERIFY(itemsOf(zoneOverlay(s), Role::value).empty());
}

void TstZoneOverlay::marks()
{
    ZoneOverlayState s = referenceState();
    s.marks[5][5] = true;
    s.marks[0][10] = true;
    const ZoneOverlay o = zoneOverlay(s);
    const std::vector<Item> marks = itemsOf(o, Role::mark);
    QCOMPARE(marks.size(), size_t(2));
    // One cell centred on each point, in row order.
    QCOMPARE(boxOf(marks[0]), QRectF(864, 486, 192, 108));
    QCOMPARE(boxOf(marks[1]), QRectF(-96, 1026, 192, 108));
    QCOMPARE(marks[0].pen, 3);
    QCOMPARE(marks[0].kind, Kind::rect);
}

void TstZoneOverlay::emptyCanvas_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("no width") << 0 << 1080;
    QTest::newRow("no height") << 1920 << 0;
    QTest::newRow("negative") << -5 << 10;
}

void TstZoneOverlay::emptyCanvas()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ZoneOverlayState s = referenceState();
    s.width = width;
    s.height = height;
    s.valueDisplay = true;
    // A zero or negative side gives no items at all, even with values switched on.
    QVERIFY(zoneOverlay(s).isEmpty());
    // A canvas below ten units has cells of 0: still drawn, nothing divides by them.
    s.width = 9;
    s.height = 9;
    QVERIFY(!zoneOverlay(s).isEmpty());
}

// ---------------------------------------------------------------- state

void TstZoneOverlay::stateMakesMissingRecord()
{
    // The test starts with no blue record.
    QVERIFY(!zoneDataBLUE);
    // Only the colour asked for gets a record.
    const ZoneOverlayState s = zoneOverlayState(1920, 1080, 5, 5, blue);
    QVERIFY(zoneDataBLUE);
    QVERIFY(!zoneDataRED);
    QVERIFY(!zoneDataBLUE->safeToSend());
    QVERIFY(allZoneBytesAreZero(zoneDataBLUE->stringOfBlock()));
    QVERIFY(!s.safeToSend);
    // Zeros in the not-safe colour.
    const ZoneOverlay o = zoneOverlay(s);
    QCOMPARE(firstOf(o, Role::pointValues)->text, QStringLiteral("0, 0"));
    // A new record is untrusted, so the box is drawn in blue's not-safe colour.
    QCOMPARE(firstOf(o, Role::box)->colour, QColor(20, 20, 120));
}

void TstZoneOverlay::stateFollowsPanelColour()
{
    // The arguments are colour, H, V, x, y.
    ZoneDataHVatZoneXYstore(red, 3, 4, 5, 5);
    ZoneDataHVatZoneXYstore(blue, -2, -1, 5, 5);
    ZoneDataHVatZoneXYstore(blue, 9, -9, 10, 0);
    // Only blue is flagged safe, so red's box is drawn in red's not-safe colour.
    zoneRecord(blue).setSafeToSend(true);
    setValueDisplay(true);

    const ZoneOverlay forRed = zoneOverlay(zoneOverlayState(1920, 1080, 5, 5, red));
    QCOMPARE(firstOf(forRed, Role::pointValues)->text, QStringLiteral("3, 4"));
    QCOMPARE(firstOf(forRed, Role::box)->colour, QColor(120, 40, 40));
    // Value index 10 is point (10, 0): red has 0 there, blue has 9, -9.
    QCOMPARE(itemsOf(forRed, Role::value).at(10).text, QStringLiteral("0,   0"));

    const ZoneOverlay forBlue = zoneOverlay(zoneOverlayState(1920, 1080, 5, 5, blue));
    QCOMPARE(firstOf(forBlue, Role::pointValues)->text, QStringLiteral("-2, -1"));
    QCOMPARE(firstOf(forBlue, Role::box)->colour, QColor(0, 0, 255));
    QCOMPARE(itemsOf(forBlue, Role::value).at(10).text, QStringLiteral("9,   -9"));
    // Index 60 is point (5, 5).
    QCOMPARE(itemsOf(forBlue, Role::value).at(60).text, QStringLiteral("-2,   -1"));
}

void TstZoneOverlay::stateReadsWindowAndMarks()
{
    // Values come from the recording window's defaults.
    ZoneOverlayState s = zoneOverlayState(1920, 1080, 2, 7, red);
    QVERIFY(s.selectMode);
    QVERIFY(!s.wholePanel);
    QVERIFY(!s.valueDisplay);
    QCOMPARE(s.x, qint64(2));
    QCOMPARE(s.y, qint64(7));

    m_window.selectMode = false;
    m_window.wholePanel = true;
    setValueDisplay(true);
    ZoneAtXYmark(1, 2);
    s = zoneOverlayState(1920, 1080, 2, 7, red);
    QVERIFY(!s.selectMode);
    QVERIFY(s.wholePanel);
    QVERIFY(s.valueDisplay);
    QVERIFY(s.marks[1][2]);
    QVERIFY(!s.marks[2][1]);
    // One mark adds one item to the 16 fixed items and 121 values.
    QCOMPARE(zoneOverlay(s).items.size(), size_t(16 + 121 + 1));

    // Without a window: select mode, no whole panel.
    setWindow(nullptr);
    s = zoneOverlayState(1920, 1080, 2, 7, red);
    QVERIFY(s.selectMode);
    QVERIFY(!s.wholePanel);
}

// ---------------------------------------------------------------- pixels

void TstZoneOverlay::pixelProbes()
{
    // Select at (5, 5), the point marked, red safe to send, on a plain black ground.
    ZoneOverlayState s = referenceState();
    s.marks[5][5] = true;
    // On a black ground every drawn pixel stands out.
    QImage picture = platform::newPicture(1920, 1080, Qt::black);
    {
        // The drawing context lives in its own block and is gone before any pixel is read.
        platform::DrawContext g(picture);
        drawZoneOverlay(g, zoneOverlay(s));
    }
    const QRgb ground = qRgb(0, 0, 0);
    struct Probe
    {
        int x, y;
        QRgb expected;
    };
    // Probe pairs sit on each side of a pen edge: (768, 432) and (770, 434) are pen, (771, 435) is
    // ground; the box's pen also ends at 1151, 647.
    const Probe probes[] = {
        // The box's pen lies inside the box: three units wide.
        {768, 432, qRgb(191, 0, 0)}, {1151, 647, qRgb(191, 0, 0)},
        {771, 435, ground}, {1152, 648, ground},
        // Arrows: the up stem hangs right of x = 960, the left stem below y = 540.
        {961, 400, qRgb(255, 0, 0)}, {963, 400, ground},
        {740, 542, qRgb(255, 0, 0)}, {740, 543, ground},
        // The mark's box, inside its cell.
        {866, 520, qRgb(191, 0, 255)}, {867, 520, ground},
    };
    for (const Probe &p : probes)
        QVERIFY2(picture.pixel(p.x, p.y) == p.expected,
                 qPrintable(QStringLiteral("(%1, %2) is %3")
                                .arg(p.x)
                                .arg(p.y)
                                .arg(QColor(picture.pixel(p.x, p.y)).name())));
}

void TstZoneOverlay::pixelsOfWholePanelFrame()
{
    ZoneOverlayState s = referenceState();
    s.wholePanel = true;
    s.safeToSend = false;
    s.colour = blue;
    QImage picture = platform::newPicture(1920, 1080, Qt::white);
    {
        platform::DrawContext g(picture);
        drawZoneOverlay(g, zoneOverlay(s));
    }
    const QRgb frame = qRgb(20, 20, 120);
    // The pen of 10 lies inside the frame: x 20..29 is drawn; 19 and 30 are ground.
    QCOMPARE(picture.pixel(20, 20), frame);
    QCOMPARE(picture.pixel(29, 500), frame);
    QCOMPARE(picture.pixel(30, 500), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(19, 500), qRgb(255, 255, 255));
    // The frame's last pixel is at (1899, 1059).
    QCOMPARE(picture.pixel(1899, 1059), frame);
    QCOMPARE(picture.pixel(1900, 1060), qRgb(255, 255, 255));
    // No box around the point; the arrows are still there.
    QCOMPARE(picture.pixel(768, 600), qRgb(255, 255, 255));
    // The select arrow stays full blue even when the data is not safe.
    QCOMPARE(picture.pixel(961, 400), qRgb(0, 0, 255));
}

int main(int argc, char **argv)
{
    // A QGuiApplication exists before any test draws.
    QGuiApplication app(argc, argv);
    TstZoneOverlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_overlay.moc"
