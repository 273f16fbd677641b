#pragma once

#include "CliCommand.h"

// linnet-cli send FILE.mdb: the Send command's sequence without windows.
class SendCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("send"); }
    QString summary() const override
    {
        return QStringLiteral("[--yes] [--verify] FILE.mdb  send a configuration to the controller (--verify: read "
                              "it back and compare)");
    }
    int run(CliSession &session, const QStringList &args) override;
};

// linnet-cli receive OUT.mdb: the Receive command's sequence, saved to OUT.mdb.
class ReceiveCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("receive"); }
    QString summary() const override { return QStringLiteral("OUT.mdb  receive the controller's configuration"); }
    int run(CliSession &session, const QStringList &args) override;
};

// linnet-cli dump FILE.mdb: the bodies a send of FILE.mdb would transmit.
class DumpCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("dump"); }
    QString summary() const override { return QStringLiteral("FILE.mdb  print the messages a send would transmit"); }
    int run(CliSession &session, const QStringList &args) override;
};

// linnet-cli diff A.mdb B.mdb: what a controller would hold differently after
// a send of A and after a send of B, one line each.
class DiffCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("diff"); }
    QString summary() const override
    {
        return QStringLiteral("[--json] A.mdb B.mdb  compare two configurations as the controller would hold them");
    }
    int run(CliSession &session, const QStringList &args) override;
};

// linnet-cli verify FILE.mdb: receives the controller's programming into a
// scratch copy and compares it with FILE.mdb.
class VerifyCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("verify"); }
    QString summary() const override
    {
        return QStringLiteral("[--json] FILE.mdb  compare the controller's programming with a configuration");
    }
    int run(CliSession &session, const QStringList &args) override;
};
