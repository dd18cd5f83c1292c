/*
 * A fake projector for tests: a localhost TCP server on its own thread that plays the projector's
 * side of greeting, password request, one command and its reply, with one scripted fault.
 * FakeProjector owns the thread, the mutex, the Script and the Record. FakeProjectorServer, moved
 * onto that thread, rereads the script under the mutex at each accept and each data arrival, and
 * appends what it sees to the record. Each connection has a Session whose stage moves from Request
 * to Command, sometimes to UploadBlock, then Done, so only one command per connection is answered.
 */
#include "fakeprojector.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// ackFor keeps only two letters of the command, so "PMDR" is acknowledged as the header, "PM" and
// a line feed.
const QByteArray kHeader("\x06\x89\x01", 3);
QByteArray ackFor(const QByteArray &letters)
{
    return kHeader + letters.left(2) + '\n';
}
} // namespace

// Lives on the fake's thread.
class FakeProjectorServer : public QObject
{
public:
    explicit FakeProjectorServer(FakeProjector *owner) : m_owner(owner) {}

    // Returns 0 when listening fails, otherwise the bound port, which is a free one when port is
    // 0; it runs on the server's thread because the QTcpServer is a child of this object.
    quint16 listen(quint16 port)
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, port))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, &FakeProjectorServer::accept);
        return m_server->serverPort();
    }

private:
    enum class Stage { Request, Command, UploadBlock, Done };

    // A shared_ptr to the Session is captured by the readyRead handler, so the Session lives as
    // long as that connection; socket turns null once deleteLater has run.
    struct Session
    {
        QPointer<QTcpSocket> socket;
        QByteArray buffer;
        Stage stage = Stage::Request;
        int index = 0;
    };

    // Returns a copy so the lock is held only while copying.
    FakeProjector::Script script() const
    {
        QMutexLocker lock(&m_owner->m_mutex);
        return m_owner->m_script;
    }

    template <class F>
    void recordChange(F f)
    {
        QMutexLocker lock(&m_owner->m_mutex);
        f(m_owner->m_record);
    }

    // Drains every pending connection; the index taken from the connection count is the slot added
    // to received, so received[index] holds that connection's bytes.
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto session = std::make_shared<Session>();
            session->socket = socket;
            recordChange([&](FakeProjector::Record &r) {
                session->index = r.connections++;
                r.received.append(QByteArray());
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, session] { onData(*session); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            const FakeProjector::Fault fault = script().fault;
            // A closed-at-once connection is still counted and still has its slot in received.
            if (fault == FakeProjector::Fault::CloseAtOnce) {
                socket->close();
                continue;
            }
            if (fault == FakeProjector::Fault::GreetingDelayed) {
                QPointer<QTcpSocket> guard(socket);
                QTimer::singleShot(script().slowMs, this, [guard] {
                    if (guard)
                        guard->write("PJ_OK");
                });
                continue;
            }
            if (fault != FakeProjector::Fault::SilentAfterAccept)
                socket->write("PJ_OK");
        }
    }

    void onData(Session &s)
    {
        if (!s.socket)
            return;
        const QByteArray bytes = s.socket->readAll();
        recordChange([&](FakeProjector::Record &r) { r.received[s.index] += bytes; });
        s.buffer += bytes;
        const FakeProjector::Script sc = script();

        if (s.stage == Stage::Request) {
            // The buffer is compared with as much of the expected request as it holds, so a
            // correct prefix waits for more bytes; "PJR" against "PJREQ" passes, "PJX" is refused.
            if (!s.buffer.startsWith(sc.expectedRequest.left(s.buffer.size()))) {
                refusePassword(s, sc);
                return;
            }
            if (s.buffer.size() < sc.expectedRequest.size()) {
                // A shorter request ("PJREQ" alone) that stops short of the
                // expected one is a wrong password too, once nothing more comes.
                QPointer<QTcpSocket> guard(s.socket);
                const int before = int(s.buffer.size());
                // Refuses only if, 200 ms later, the socket still exists, the stage is still
                // Request and no byte has arrived since.
                QTimer::singleShot(200, this, [this, guard, &s, before] {
                    if (guard && s.stage == Stage::Request && s.buffer.size() == before)
                        refusePassword(s, script());
                });
                return;
            }
            // Bytes after the request stay in the buffer and fall through to the command stage in
            // this same call.
            s.buffer.remove(0, sc.expectedRequest.size());
            recordChange([&](FakeProjector::Record &r) { r.requests.append(sc.expectedRequest); });
            if (sc.fault == FakeProjector::Fault::NoReady) {
                s.stage = Stage::Done;
                return;
            }
            s.stage = Stage::Command;
            s.socket->write("PJACK");
        }
        // Only the first line is parsed; answer sets Done or UploadBlock, so any later line is
        // only recorded in received.
        if (s.stage == Stage::Command) {
            const qsizetype end = s.buffer.indexOf('\n');
            if (end < 0)
                return;
            const QByteArray command = s.buffer.left(end + 1);
            s.buffer.remove(0, end + 1);
            recordChange([&](FakeProjector::Record &r) { r.commands.append(command); });
            answer(s, sc, command);
            return;
        }
        // Exactly 256 bytes are taken as the block; any bytes beyond stay in the buffer.
        if (s.stage == Stage::UploadBlock && s.buffer.size() >= 256) {
            recordChange([&](FakeProjector::Record &r) { r.uploadedBlocks.append(s.buffer.left(256)); });
            s.buffer.remove(0, 256);
            s.stage = Stage::Done;
            if (sc.fault != FakeProjector::Fault::NoConfirmation)
                s.socket->write(ackFor(m_uploadLetters));
        }
    }

    // Setting Done stops all further parsing on this connection; with Silent nothing is written
    // and the socket stays open.
    void refusePassword(Session &s, const FakeProjector::Script &sc)
    {
        s.stage = Stage::Done;
        recordChange([&](FakeProjector::Record &r) { ++r.refusedRequests; });
        if (sc.wrongPassword == FakeProjector::WrongPassword::Refuse)
            s.socket->write("PJNAK");
    }

    void answer(Session &s, const FakeProjector::Script &sc, const QByteArray &command)
    {
        using F = FakeProjector::Fault;
        s.stage = Stage::Done;
        QTcpSocket *socket = s.socket;
        const char header = command.at(0);
        // A command is three header bytes, the letters, then a line feed; "\x21\x89\x01PR\n" is 6
        // bytes and mid(3, 2) gives "PR".
        const QByteArray letters = command.mid(3, command.size() - 4);
        QByteArray ack = ackFor(letters);
        // The fault is played for every command when faultLetters is empty, otherwise only for the
        // command with those letters, and None is used for the others.
        const F fault = sc.faultLetters.isEmpty() || sc.faultLetters == letters ? sc.fault : F::None;

        switch (fault) {
        case F::WrongAck:
            // Swaps the acknowledged letters: a command starting with "PW" is answered as "IN",
            // any other as "PW".
            ack = ackFor(letters.startsWith("PW") ? QByteArray("IN") : QByteArray("PW"));
            socket->write(ack);
            return;
        case F::NullAck:
            socket->write(QByteArray("\x06\x89\x01\x00\x00\x0A", 6));
            return;
        case F::Garbage:
            socket->write("\x01\x02garbage\x0A");
            return;
        case F::LongLine:
            socket->write(QByteArray(2000, 'x'));
            return;
        case F::UnexpectedBlock:
            socket->write(QByteArray(256, '\x55'));
            return;
        case F::SlowReply: {
            // Switches to UploadBlock at once, so the block is received and recorded while the
            // acknowledgement is still held back.
            if (header == '\x21' && (letters == "PR" || letters == "PB")) { // a slow upload still takes its block
                m_uploadLetters = letters;
                s.stage = Stage::UploadBlock;
            }
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(sc.slowMs, this, [guard, ack] {
                if (guard)
                    guard->write(ack);
            });
            return;
        }
        default:
            break;
        }

        // An upload is acknowledged first and then waits for its 256-byte block in onData.
        if (header == '\x21' && (letters == "PR" || letters == "PB")) { // upload
            socket->write(ack);
            if (fault == F::CloseBeforeBlock) {
                socket->flush();
                socket->close();
                return;
            }
            m_uploadLetters = letters;
            s.stage = Stage::UploadBlock;
            return;
        }

        QByteArray block;
        // Only reads (header 0x3F) with these five letter sets carry a block; every other command
        // gets an empty block and just the acknowledgement.
        if (header == '\x3F') {
            if (letters == "PR")
                block = sc.redZones;
            else if (letters == "PB")
                block = sc.blueZones;
            else if (letters == "PMDR")
                block = sc.gamma[0];
            else if (letters == "PMDG")
                block = sc.gamma[1];
            else if (letters == "PMDB")
                block = sc.gamma[2];
        }
        if (block.isEmpty()) {
            // StrayAfterAck is played only for commands without a block.
            socket->write(fault == F::StrayAfterAck ? ack + "PJ_OK" + "PJACK" : ack);
            return;
        }

        switch (fault) {
        case F::AckAndBlockOneWrite:
            socket->write(ack + block);
            break;
        case F::ExtraAfterBlock:
            socket->write(ack + block + "\x06\x89\x01PR\x0A extra");
            break;
        case F::DisconnectMidBlock:
            socket->write(ack + block.left(100));
            socket->flush();
            socket->close();
            break;
        case F::AckWithPartialBlock: {
            socket->write(ack + block.left(250));
            socket->flush();
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(30, this, [guard, rest = block.mid(250)] {
                if (guard)
                    guard->write(rest);
            });
            break;
        }
        case F::BlockHeld: {
            socket->write(ack + block.left(100));
            socket->flush();
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(sc.slowMs, this, [guard, rest = block.mid(100)] {
                if (guard)
                    guard->write(rest);
            });
            break;
        }
        case F::SplitBlock: {
            // Acknowledgement first, then the block in three pieces, 30 ms apart.
            socket->write(ack);
            socket->flush();
            QPointer<QTcpSocket> guard(socket);
            // The pieces are bytes 0–39, 40–139 and the rest; a 256-byte block goes out as 40, 100
            // and 116 bytes at 30, 60 and 90 ms.
            const QList<QByteArray> pieces{block.left(40), block.mid(40, 100), block.mid(140)};
            for (int i = 0; i < pieces.size(); ++i)
                QTimer::singleShot(30 * (i + 1), this, [guard, piece = pieces[i]] {
                    if (guard) {
                        guard->write(piece);
                        guard->flush();
                    }
                });
            break;
        }
        default:
            // Two writes with a flush between them; the client may still read them in one chunk.
            socket->write(ack);
            socket->flush();
            socket->write(block);
            break;
        }
    }

    FakeProjector *m_owner;
    QTcpServer *m_server = nullptr;
    QByteArray m_uploadLetters;
};

// invokeMethod blocks until listen has run on the thread, so port() is valid when the constructor
// returns, and is 0 if listening failed.
FakeProjector::FakeProjector(quint16 port)
{
    m_server = new FakeProjectorServer(this);
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_server, [this, port] { m_port = m_server->listen(port); }, Qt::BlockingQueuedConnection);
}

// Waiting for the thread means the server, deleted through finished and deleteLater, is gone
// before the mutex and record are destroyed.
FakeProjector::~FakeProjector()
{
    m_thread.quit();
    m_thread.wait();
}

void FakeProjector::setScript(const Script &script)
{
    QMutexLocker lock(&m_mutex);
    m_script = script;
}

// Returns a copy taken under the lock, so a test can read it while the server thread keeps
// appending.
FakeProjector::Record FakeProjector::record() const
{
    QMutexLocker lock(&m_mutex);
    return m_record;
}

void FakeProjector::clearRecord()
{
    QMutexLocker lock(&m_mutex);
    m_record = Record();
}
