#pragma once

#include "projector/link/linkstate.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Records everything the projector link tells the projector control window.
class RecordingWindow : public vornJVCcomms::cProjectorWindowLink
{
public:
    struct Line
    {
        QString text;
        bool force;
    };

    void logText(const QString &s, bool force) override { lines.push_back({s, force}); }
    void eventZoneDataVouched() override { ++vouched; events.push_back(QStringLiteral("vouched")); }
    void eventZoneDataNotSafeToSend() override { ++notSafe; events.push_back(QStringLiteral("notSafe")); }
    void eventZonesMarked(int count) override { marks.push_back(count); }
    void eventProjectorIrisManual() override { ++irisManual; events.push_back(QStringLiteral("irisManual")); }
    void eventProjectorIrisAuto() override { ++irisAuto; events.push_back(QStringLiteral("irisAuto")); }
    bool arrowKeySelectZoneMode() const override { return selectMode; }
    bool wholePanelAdjustMode() const override { return wholePanel; }

    void clear() { *this = RecordingWindow(); }

    // The lines a window with the given Verbose setting would show.
    QStringList shown(bool verbose) const
    {
        QStringList out;
        for (const auto &l : lines)
            if (l.force || verbose)
                out << l.text;
        return out;
    }
    bool hasLine(const QString &text, bool force) const
    {
        for (const auto &l : lines)
            if (l.text == text && l.force == force)
                return true;
        return false;
    }
    int countLines(const QString &text) const
    {
        int n = 0;
        for (const auto &l : lines)
            n += l.text == text;
        return n;
    }

    std::vector<Line> lines;
    std::vector<int> marks;
    QStringList events;
    int vouched = 0;
    int notSafe = 0;
    int irisManual = 0;
    int irisAuto = 0;
    bool selectMode = true;
    bool wholePanel = false;
};

// The fixture of the link test classes: every test starts from fresh module
// state with m_window as the projector control window, and the window is
// taken away after it. Qt Test finds the init() and cleanup() slots in the
// base class; a subclass that needs more defines its own and calls these.
class LinkTestCase : public QObject
{
    Q_OBJECT
protected:
    RecordingWindow m_window;

protected slots:
    void init()
    {
        vornJVCcomms::resetModuleState();
        m_window.clear();
        vornJVCcomms::setWindow(&m_window);
    }
    void cleanup() { vornJVCcomms::setWindow(nullptr); }
};

// Test classes register themselves here; one executable runs them all.
using TestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<std::pair<const char *, TestFactory>> &linkTestRegistry();

template <class T>
struct RegisterLinkTest
{
    explicit RegisterLinkTest(const char *name)
    {
        linkTestRegistry().emplace_back(name, [] { return std::make_unique<T>(); });
    }
};

// A block of n bytes from a fixed seed, so failures repeat.
QByteArray seededBytes(int n, unsigned seed);
