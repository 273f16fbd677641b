#pragma once

#include "LinkFixture.h"

#include <QSet>

#include <gtest/gtest.h>

// A link on the in-memory port with every port number mapped to a device
// path of its own (/fake/COMn); which of them exist, and which one has a
// controller behind it, is up to the test. Time-outs cost no real time.
class PortFixture : public LinkFixture {
protected:
    PortFixture()
    {
        for (int p = PortMap::kFirstPort; p <= PortMap::kLastPort; ++p)
            ports.setDevice(p, device(p));
        app.context().state.variant.ModelName = QStringLiteral("LN-96");
        app.context().state.variant.BrandName = QStringLiteral("Linnet");
    }

    static QString device(int p) { return QStringLiteral("/fake/COM") + QString::number(p); }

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

    QSet<int> existing;
    int dateRequests = 0;

private:
    QList<QByteArray> m_replies;
};
