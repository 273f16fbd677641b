// The tool's Send with a team store set: the transfer never waits for the
// store nor shows anything of it; the status bar counts what waits and the
// upload clears it once the store can be reached.
#include "ToolFixture.h"

#include "PgServer.h"
#include "app/ToolTools.h"
#include "platform/IniFile.h"
#include "platform/PgConnection.h"
#include "store/StoreSchema.h"
#include "store/StoreSync.h"
#include "store/StoreUploader.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

TEST_F(ToolTransfer, ASendWithTheStoreOutOfReachCountsTheSnapshotAndTheUploadClearsIt)
{
    PgServer &pg = PgServer::shared();
    ASSERT_TRUE(pg.ok()) << pg.error().toStdString();
    const QString database = pg.freshDatabase();
    {
        PgConnection owner;
        ASSERT_TRUE(owner.connect(pg.conninfo(u"postgres"_s, database)));
        StoreSchema schema;
        ASSERT_TRUE(schema.init(owner)) << schema.lastError().toStdString();
    }
    const IniFile settings(app.context().paths.IniFilePath());
    ASSERT_TRUE(settings.write(StoreSync::kSection, StoreSync::kKey, u"host=%1 connect_timeout=2"_s.arg(app.path())));

    connectTo(startSim());
    ToolTools tools(app.context(), *menu, *link);
    auto *status = menu->findChild<QLabel *>(u"lblStatusStore"_s);
    ASSERT_NE(status, nullptr);
    files->mnuFileNew_Click();
    app.prompter().clear();
    menu->menuItem(u"mnuSend"_s)->trigger();
    EXPECT_EQ(prompts(), QStringList{u"Send data completed successfully."_s}) << "the store spoke during a transfer";
    // The upload the end of the Send started runs on: its end may come during
    // the Send's own last steps or after.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !status->isHidden(); }, 15000));
    EXPECT_EQ(status->text(), u"1 snapshot waits for the team store"_s);

    ASSERT_TRUE(settings.write(StoreSync::kSection, StoreSync::kKey, pg.conninfo(u"tech1"_s, database)));
    QTest::qWaitFor([&] { return !tools.uploader().running(); }, 15000);
    tools.uploader().trigger(); // as the retry timer does
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->isHidden(); }, 15000));
    EXPECT_EQ(status->text(), QString());
    PgConnection owner;
    ASSERT_TRUE(owner.connect(pg.conninfo(u"postgres"_s, database)));
    const auto stored = owner.exec(u"SELECT direction FROM linnet.snapshot"_s);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->rows, (QList<QVariantList>{{u"Send"_s}}));
}
