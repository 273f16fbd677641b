#pragma once

#include "LinkFixture.h"
#include "modem/commands/ModModem.h"

#include <gtest/gtest.h>

// A Hayes modem at the far end of the in-memory port. Each command is
// answered at once with OK unless the modem is told to ignore it; a dial is
// answered with dialAnswer ("" for silence).
struct FakeModem {
    bool answersAt = true;
    bool answersEscape = true;
    bool answersVerbose = true;
    bool answersOthers = true;
    QByteArray dialAnswer = "CONNECT 9600";

    static QByteArray result(const QByteArray &text) { return "\r\n" + text + "\r\n"; }

    QByteArray respond(const QByteArray &written) const
    {
        const QByteArray ok = result("OK");
        if (written == "+++")
            return answersEscape ? ok : QByteArray();
        if (written.startsWith("ATDT") || written == "ATX1D\r")
            return dialAnswer.isEmpty() ? QByteArray() : result(dialAnswer);
        if (written == "AT\r")
            return answersAt ? ok : QByteArray();
        if (written == "ATV1Q0\r")
            return answersVerbose ? ok : QByteArray();
        if (written.startsWith("AT"))
            return answersOthers ? ok : QByteArray();
        return {};
    }
    void silence() { answersAt = answersEscape = answersVerbose = answersOthers = false; }
};

// The modem layer on the in-memory port, opened as the modem commands open it.
class ModemFixture : public LinkFixture {
protected:
    ModemFixture() : modem(comm, app.context().log, clock)
    {
        app.context().state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
        port.setResponder([this](const QByteArray &written) { return far.respond(written); });
    }

    void openPort() { ASSERT_TRUE(comm.Init_Comm(SerialPort::HandshakeRtsCts)); }

    // Seconds the manual clock moved since mark().
    void mark() { m_mark = clock.now(); }
    double elapsedSeconds() const { return std::chrono::duration<double>(clock.now() - m_mark).count(); }

    ModModem modem;
    FakeModem far;

private:
    Clock::TimePoint m_mark{};
};
