// The fake projector on its own, for trying the program by hand: it listens
// on 127.0.0.1 (port 20554, where the program dials, unless told otherwise),
// speaks the protocol and prints every byte it receives, each command, each
// uploaded block and how it differs from the last zone block it sent.
//
//   fakeprojector_run [--port N] [--greeting-delay-ms N] [--password P] [--seed N]
//
// With a greeting delay the fake greets each connection that much later; a
// password makes it refuse any other ("PJNAK").

#include "fakeprojector.h"

#include "projector/link/messages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <random>

namespace {

QByteArray zones(unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray block(256, '\0');
    for (int i = 0; i < 256; ++i)
        block[i] = char(i < 242 ? int(gen() % 63) - 31 : int(gen() & 0xFF));
    return block;
}

QString differences(const QByteArray &sent, const QByteArray &got)
{
    QStringList out;
    for (int i = 0; i < std::min(sent.size(), got.size()); ++i)
        if (sent.at(i) != got.at(i))
            out << QStringLiteral("byte %1: %2 -> %3").arg(i).arg(int(qint8(sent.at(i)))).arg(int(qint8(got.at(i))));
    return out.isEmpty() ? QStringLiteral("no byte changed") : out.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("n"),
                            QStringLiteral("20554"));
    QCommandLineOption delay(QStringLiteral("greeting-delay-ms"), QStringLiteral("Greet this much later."),
                             QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption password(QStringLiteral("password"), QStringLiteral("The password it accepts."),
                                QStringLiteral("text"));
    QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the zone blocks."), QStringLiteral("n"),
                            QStringLiteral("1"));
    parser.addOptions({port, delay, password, seed});
    parser.process(app);

    FakeProjector::Script script;
    script.redZones = zones(parser.value(seed).toUInt());
    script.blueZones = zones(parser.value(seed).toUInt() + 1000);
    script.expectedRequest = vornJVCcomms::passwordRequest(parser.value(password).toUtf8(), false,
                                                           vornJVCcomms::kDefaultShaSuffix);
    if (const int ms = parser.value(delay).toInt(); ms > 0) {
        script.fault = FakeProjector::Fault::GreetingDelayed;
        script.slowMs = ms;
    }
    FakeProjector fake(quint16(parser.value(port).toUInt()));
    QTextStream out(stdout);
    if (fake.port() == 0) {
        out << "fake projector: cannot listen on 127.0.0.1 port " << parser.value(port) << Qt::endl;
        return 1;
    }
    fake.setScript(script);
    out << "fake projector on 127.0.0.1 port " << fake.port() << ", greeting delay " << parser.value(delay)
        << " ms" << Qt::endl;

    // Reports what came in since the last look.
    FakeProjector::Record seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const FakeProjector::Record now = fake.record();
        for (int c = 0; c < now.connections; ++c) {
            if (c >= seen.connections)
                out << "connection " << c + 1 << " accepted" << Qt::endl;
            const QByteArray before = seen.received.value(c);
            const QByteArray bytes = now.received.value(c).mid(before.size());
            if (!bytes.isEmpty())
                out << "connection " << c + 1 << " received " << bytes.size() << " bytes: "
                    << vornJVCcomms::hexHumanReadableOfBinaryString(bytes) << Qt::endl;
        }
        for (qsizetype i = seen.commands.size(); i < now.commands.size(); ++i)
            out << "command: " << vornJVCcomms::hexHumanReadableOfBinaryString(now.commands.at(i)) << Qt::endl;
        for (qsizetype i = seen.uploadedBlocks.size(); i < now.uploadedBlocks.size(); ++i) {
            const QByteArray &block = now.uploadedBlocks.at(i);
            const bool red = now.commands.value(now.commands.size() - 1).contains("PR");
            out << "uploaded block " << i + 1 << " (" << (red ? "red" : "blue") << "): "
                << differences(red ? script.redZones : script.blueZones, block) << Qt::endl;
        }
        if (now.refusedRequests > seen.refusedRequests)
            out << "password refused" << Qt::endl;
        seen = now;
    });
    poll.start(20);
    return app.exec();
}
