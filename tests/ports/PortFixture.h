#pragma once

#include "FakeSerialPort.h"
#include "TempAppFolder.h"
#include "link/LinkFrame.h"
#include "link/ModComm.h"
#include "platform/Database.h"
#include "platform/serial/PortMap.h"

#include <QSet>

#include <gtest/gtest.h>

// A link on the in-memory port with every port number mapped to a device
// path of its own (/fake/COMn); which of them exist, and which one has a
// controller behind it, is up to the test. Time-outs cost no real time.
class PortFixture : public ::testing::Test {
protected:
    PortFixture() : port(clock), comm(port, ports, app.context().state, app.context().log, app.context().paths, clock)
    {
        for (int p = PortMap::kFirstPort; p <= PortMap::kLastPort; ++p)
            ports.setDevice(p, device(p));
        app.context().state.variant.ModelName = QStringLiteral("LN-96");
        app.context().state.variant.BrandName = QStringLiteral("Linnet");
    }

    static QString device(int p) { return QStringLiteral("/fake/COM") + QString::number(p); }
    static QByteArray framed(const QByteArray &body) { return body + LinkFrame::checksum(body) + '\r'; }
    static QByteArray ack() { return QByteArray(1, LinkFrame::kAck); }

    bool exists(const QString &path) const
    {
        for (int p : existing)
            if (device(p) == path)
                return true;
        return false;
    }

    // A controller behind one port that answers each date request with the
    // next of the given T bodies (the last one again when they run out).
    void controllerOn(int p, QList<QByteArray> replies = {"T235959123105"})
    {
        m_replies = std::move(replies);
        port.setResponder([this, p](const QByteArray &written) {
            if (port.device() != device(p) || !written.startsWith('Q'))
                return QByteArray();
            ++dateRequests;
            const QByteArray body = m_replies.size() > 1 ? m_replies.takeFirst() : m_replies.value(0);
            return ack() + framed(body);
        });
    }

    // (errfcn, ErrProgram) of every error-log row.
    QList<QVariantList> errorRows()
    {
        Database db(app.context().paths.ErrorsDbPath());
        return db.rows(QStringLiteral("SELECT errfcn, ErrProgram FROM \"Error\" ORDER BY rowid"))
            .value_or(QList<QVariantList>{});
    }

    TempAppFolder app;
    ManualClock clock;
    FakeSerialPort port;
    PortMap ports;
    ModComm comm;
    QSet<int> existing;
    int dateRequests = 0;

private:
    QList<QByteArray> m_replies;
};
