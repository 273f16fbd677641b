#pragma once

#include "FakeMainWindow.h"
#include "PgServer.h"
#include "TempAppFolder.h"

#include "compare/SendBodies.h"
#include "compare/history/SiteHistory.h"
#include "config/FileLifecycle.h"
#include "config/SiteIdentity.h"
#include "platform/Database.h"
#include "platform/IniFile.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreConfigurations.h"
#include "store/StoreFileCommands.h"
#include "store/StoreSchema.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// One technician's laptop: an application folder of its own, a main window
// without widgets, the file lifecycle, and the File commands with the team
// store set in its settings.ini, checking out as holder.
struct Technician {
    static inline const QString kTitle = QStringLiteral("Linnet Programming Tool");

    Technician(const QString &conninfo, const QString &holderName) : holder(holderName)
    {
        AppState &state = app.context().state;
        state.variant.ProductTitle = kTitle;
        state.variant.ModelName = QStringLiteral("Linnet");
        app.context().host = &window;
        setStore(conninfo);
        files = std::make_unique<StoreFileCommands>(app.context(), lifecycle, holder);
    }

    void setStore(const QString &conninfo)
    {
        IniFile(app.context().paths.IniFilePath())
            .write(QStringLiteral("Linnet Tools"), QStringLiteral("SiteStore"), conninfo);
    }
    AppContext &ctx() { return app.context(); }
    AppState &state() { return app.context().state; }
    ScriptedPrompter &prompter() { return app.prompter(); }
    StoreWork &work() { return files->work(); }
    QString lastPrompt()
    {
        const auto &asked = app.prompter().asked();
        return asked.isEmpty() ? QString() : asked.last().text;
    }
    // Changes station 12's text in the open configuration, as an editor does.
    void editStation(const QString &text)
    {
        Database db(ctx().paths.TempDbPath());
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 12"), {text}));
        state().markUnsaved();
    }
    static QString stationText(const QString &file)
    {
        Database db(file, Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 12"))
            .value_or(QVariant())
            .toString()
            .trimmed();
    }

    QString holder;
    TempAppFolder app;
    FakeMainWindow window{app.context().state, kTitle};
    FileLifecycle lifecycle{app.context()};
    std::unique_ptr<StoreFileCommands> files;
};

// A store made fresh for each test on the test program's server, with the
// schema the tool expects.
class TeamStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PgServer::shared().ok()) << PgServer::shared().error().toStdString(); }
    void SetUp() override
    {
        database = server().freshDatabase();
        PgConnection owner;
        ASSERT_TRUE(owner.connect(server().conninfo(QStringLiteral("postgres"), database)))
            << owner.lastError().message.toStdString();
        StoreSchema schema;
        ASSERT_TRUE(schema.init(owner)) << schema.lastError().toStdString();
    }

    static PgServer &server() { return PgServer::shared(); }
    QString conninfo(const QString &login = QStringLiteral("tech1")) const
    {
        return server().conninfo(login, database);
    }

    // A site in the store, as a technician left it: one Send snapshot of a
    // configuration whose station 12 reads station, and, with a configuration,
    // that file saved as version 1 by "ann@office".
    QString seedSite(const QString &name, const QString &station, bool withConfiguration = true)
    {
        const QString site = SiteIdentity::fresh();
        const QString file = seedFolder.copyTemplate(QStringLiteral("DEFAULT"), name + QStringLiteral(".mdb"));
        {
            Database db(file);
            EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 12"), {station}));
        }
        EXPECT_TRUE(SiteIdentity::write(file, site));
        QStringList bodies;
        {
            Database db(file, Database::Mode::ReadOnly);
            bodies = SendBodies::build(db, seedFolder.context().log).bodies;
        }
        SiteStore store;
        EXPECT_TRUE(store.open(conninfo(QStringLiteral("tech1")))) << store.lastError().toStdString();
        SiteStore::Snapshot s;
        s.uid = SiteIdentity::fresh();
        s.site = site;
        s.siteName = name;
        s.taken = QDateTime(QDate(2026, 3, 2), QTime(9, 15), Qt::UTC);
        s.direction = QStringLiteral("Send");
        s.revision = QStringLiteral("3.10");
        s.link = QStringLiteral("Port 1");
        s.file = file;
        s.who = QStringLiteral("ann@office");
        s.hash = SiteHistory::hash(bodies);
        EXPECT_TRUE(store.upload({s}, {{s.hash, SiteHistory::pack(bodies)}})) << store.lastError().toStdString();
        if (withConfiguration) {
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            SiteStore::Configuration c;
            c.site = site;
            c.name = name;
            c.fileName = name + QStringLiteral(".mdb");
            c.content = f.readAll();
            c.savedBy = QStringLiteral("ann@office");
            const SiteStore::SaveResult saved = StoreConfigurations(store).saveConfiguration(c, 0);
            EXPECT_EQ(saved.outcome, SiteStore::SaveOutcome::Saved) << store.lastError().toStdString();
        }
        return site;
    }

    std::optional<SiteStore::Site> siteNow(const QString &site) const
    {
        SiteStore store;
        EXPECT_TRUE(store.open(conninfo(QStringLiteral("office1")))) << store.lastError().toStdString();
        return store.site(site);
    }
    std::optional<SiteStore::Configuration> configurationNow(const QString &site) const
    {
        SiteStore store;
        EXPECT_TRUE(store.open(conninfo(QStringLiteral("office1")))) << store.lastError().toStdString();
        return StoreConfigurations(store).configuration(site);
    }

    QString database;
    TempAppFolder seedFolder;
};
