#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <memory>

class FakeProjectorServer;

// A projector on 127.0.0.1 that speaks the protocol on a thread of its own:
// greeting, password check, ready, an acknowledgement built from the
// command's letters, 256- or 512-byte blocks after reads, receipt and
// confirmation of uploads. A script chooses one fault to play. Everything it
// received is recorded.
class FakeProjector
{
public:
    enum class Fault {
        None,
        SilentAfterAccept,   // accepts, never greets
        NoReady,             // takes the password request, never answers
        WrongAck,            // acknowledges with letters of another command
        NullAck,             // 06 89 01 00 00 0A
        Garbage,             // a line that is no acknowledgement
        LongLine,            // 2000 bytes without a line feed
        SplitBlock,          // the block in pieces, apart in time
        AckAndBlockOneWrite, // acknowledgement and block in one write
        ExtraAfterBlock,     // bytes after the block in the same write
        DisconnectMidBlock,  // closes after part of the block
        NoConfirmation,      // takes an upload's block, never confirms
        CloseBeforeBlock,    // acknowledges an upload and closes at once
        StrayAfterAck,       // greeting and ready reply right behind the acknowledgement
        SlowReply,           // acknowledges after slowMs (an upload then still takes its block)
        UnexpectedBlock,     // 256 bytes without a line feed instead of an acknowledgement
        AckWithPartialBlock, // acknowledgement and 250 block bytes together, the rest 30 ms later
        CloseAtOnce,         // accepts and closes the connection at once, before any greeting
        GreetingDelayed,     // greets slowMs after accepting
        BlockHeld,           // acknowledgement and the block's first 100 bytes, the rest slowMs later
    };

    // What the fake does with a password request that is not the expected one.
    enum class WrongPassword {
        Refuse, // answers "PJNAK", as a projector does, and keeps the connection open
        Silent, // says nothing more
    };

    struct Script
    {
        QByteArray expectedRequest = "PJREQ";
        Fault fault = Fault::None;
        WrongPassword wrongPassword = WrongPassword::Refuse;
        int slowMs = 0;
        // When not empty, the fault is played only for the command with
        // these letters ("PB": the blue zone read or upload); every other
        // command is answered as without a fault.
        QByteArray faultLetters;
        QByteArray redZones = QByteArray(256, '\0');
        QByteArray blueZones = QByteArray(256, '\0');
        QByteArray gamma[3] = {QByteArray(512, '\0'), QByteArray(512, '\0'), QByteArray(512, '\0')};
    };

    struct Record
    {
        int connections = 0;
        QList<QByteArray> received;        // every byte per connection
        QList<QByteArray> requests;        // password requests that matched
        int refusedRequests = 0;           // password requests that did not match
        QList<QByteArray> commands;        // command lines, 0A included
        QList<QByteArray> uploadedBlocks;  // blocks of uploads, 256 bytes each
    };

    // Listens on 127.0.0.1, on the given port or any free one.
    explicit FakeProjector(quint16 port = 0);
    ~FakeProjector();

    quint16 port() const { return m_port; }
    void setScript(const Script &script);
    Record record() const;
    void clearRecord();

private:
    friend class FakeProjectorServer;
    QThread m_thread;
    FakeProjectorServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    Script m_script;
    Record m_record;
};
