/*
 * Checks that settings read and saved through modProject make the round trip through the tool's
 * ini file, and that the recent-file list keeps its order. Each settings test works in its own
 * TempAppFolder. It writes raw ini text with writeSettings, has modProject read or save through
 * the AppContext, and then inspects ctx.state.settings or the raw bytes from readSettings.
 * Expected texts use \r\n line ends and exact key spellings, so the saved format is pinned byte
 * for byte around each key. The RecentFiles tests need no folder and work on lists of four paths.
 */
#include "CaseNames.h"
#include "core/RecentFiles.h"
#include "core/SettingsFile.h"

#include "QtPrinters.h"
#include "TempAppFolder.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {
// Replaces the whole file with the given bytes. The ASSERT sits in a void helper, so a failure
// ends only this helper and the calling test goes on; a failed write then also shows up as later
// mismatches.
void writeSettings(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Gives an empty array when the file cannot be opened, so a missing file fails the contains checks
// instead of stopping the test.
QByteArray readSettings(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// One ini text and the CommPort that reading it must give.
struct PortCase {
    const char *settings;
    int expected;
};
class ComPortSetting : public ::testing::TestWithParam<PortCase> {};
TEST_P(ComPortSetting, OutsideOneToSixteenBecomesOne)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    writeSettings(ctx.paths.IniFilePath(), GetParam().settings);
    modProject::ReadIniFile(ctx);
    EXPECT_EQ(ctx.state.settings.CommPort, GetParam().expected) << GetParam().settings;
}
// Zero, 17, a section without the key and an empty file all give 1, and 16 is the top value kept.
// 65539 gives 3: that is 65539 less 65536, its low 16 bits, and 3 lies within 1 to 16.
INSTANTIATE_TEST_SUITE_P(
    Values, ComPortSetting,
    ::testing::Values(PortCase{"[System]\r\nCom Port=0\r\n", 1}, PortCase{"[System]\r\nCom Port=17\r\n", 1},
                      PortCase{"[System]\r\nMDI Height=4000\r\n", 1}, PortCase{"", 1},
                      PortCase{"[System]\r\nCom Port=16\r\n", 16}, PortCase{"[System]\r\nCom Port=65539\r\n", 3}),
    [](const auto &info) { return caseName(info.param.settings) + "Gives" + std::to_string(info.param.expected); });

TEST(SettingsFile, SavesSystemKeysButNeverTheDebugKey)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const QString ini = ctx.paths.IniFilePath();
    writeSettings(ini, "[System]\r\nDebug=7\r\nCom Port=4\r\n");
    modProject::ReadIniFile(ctx);
    // Reading takes the Debug key into DebugMenu. DebugMenu is set to 0 before saving, yet the
    // file keeps Debug=7, so the save leaves that key as it was rather than writing the field.
    EXPECT_EQ(ctx.state.settings.DebugMenu, 7);
    ctx.state.settings.DebugMenu = 0;
    ctx.state.settings.MdiHeight = 7200;
    ctx.state.settings.MdiWidth = 9600;
    // Only the first recent file is set; the other three are saved as empty File 2 to File 4 keys,
    // as the expected [Last Files] text shows.
    ctx.state.settings.FileArray[0] = QStringLiteral("/data/site.mdb");
    modProject::SaveIniFile(ctx);
    const QByteArray text = readSettings(ini);
    EXPECT_TRUE(text.contains("Debug=7")) << text.constData();
    EXPECT_TRUE(text.contains("Com Port=4\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("MDI Height=7200\r\nMDI Width=9600\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("[Last Files]\r\nFile 1=/data/site.mdb\r\nFile 2=\r\nFile 3=\r\nFile 4=\r\n"))
        << text.constData();

    // Without a Debug key in the file, saving adds none.
    writeSettings(ini, "");
    // With the file emptied, a DebugMenu of 1 must still not create a Debug key.
    ctx.state.settings.DebugMenu = 1;
    modProject::SaveIniFile(ctx);
    EXPECT_FALSE(readSettings(ini).contains("Debug"));
}

// The network port lives beside the tool's other settings in "Linnet Tools",
// which it leaves as they were; "" is none.
TEST(SettingsFile, NetworkPortMakesTheRoundTripBesideTheOtherToolSettings)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const QString ini = ctx.paths.IniFilePath();
    // The NetworkPort value has spaces on both sides. Reading must trim them and keep the
    // bracketed IPv6 host as it is. HistoryLimit and VerifyAfterSend are the section's other keys
    // and must still be there after each save.
    writeSettings(ini, "[System]\r\nCom Port=4\r\n[Linnet Tools]\r\nHistoryLimit=20\r\n"
                       "NetworkPort= rfc2217://[fe80::1]:4001 \r\nVerifyAfterSend=1\r\n");
    modProject::ReadIniFile(ctx);
    EXPECT_EQ(ctx.state.settings.NetworkPort, QStringLiteral("rfc2217://[fe80::1]:4001"));
    EXPECT_EQ(ctx.state.settings.CommPort, 4);

    // One named host and one empty value; the empty one must be saved as a bare NetworkPort= line
    // and read back empty.
    for (const QString &port : {QStringLiteral("tcp://serial-7.site.lan:23"), QString()}) {
        ctx.state.settings.NetworkPort = port;
        modProject::SaveIniFile(ctx);
        const QByteArray text = readSettings(ini);
        EXPECT_TRUE(text.contains("HistoryLimit=20\r\n")) << text.constData();
        EXPECT_TRUE(text.contains("VerifyAfterSend=1\r\n")) << text.constData();
        EXPECT_TRUE(text.contains("NetworkPort=" + port.toLatin1() + "\r\n")) << text.constData();
        // The field is overwritten before reading, which proves the value read back comes from the
        // file and not from what the save left in the field.
        ctx.state.settings.NetworkPort = QStringLiteral("stale");
        modProject::ReadIniFile(ctx);
        EXPECT_EQ(ctx.state.settings.NetworkPort, port);
    }
}

TEST(SettingsFile, ALongRecentPathComesBackCutTo127Characters)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    // 200 characters, a slash and 199 letters, so the value read back is its first 127.
    const QString longPath = QStringLiteral("/") + QString(199, QLatin1Char('p'));
    ctx.state.settings.FileArray = {longPath, QStringLiteral("/b.mdb"), QString(), QString()};
    modProject::PutFileArray(ctx);
    // Clearing the list before reading makes every checked entry come from the file; the blank
    // third entry must come back blank.
    ctx.state.settings.FileArray = {};
    modProject::GetFileArray(ctx);
    EXPECT_EQ(ctx.state.settings.FileArray[0], longPath.left(127));
    EXPECT_EQ(ctx.state.settings.FileArray[1], QStringLiteral("/b.mdb"));
    EXPECT_EQ(ctx.state.settings.FileArray[2], QString());
}

TEST(SettingsFile, SwitchBoardGeometryUsesTheStoredKeyNames)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    SettingsValues &s = ctx.state.settings;
    s.SwitchBoardTop = 600;
    s.SwitchBoardLeft = 700;
    s.SwitchBoardWidth = 2670;
    s.SwitchBoardHeight = 3000;
    modProject::PutSwitchBoardVal(ctx);
    // The four keys must appear in this order, adjacent and spelled exactly so, in the saved text.
    EXPECT_TRUE(readSettings(ctx.paths.IniFilePath())
                    .contains("SwitchBorad Top=600\r\nSwitchBorad Left=700\r\nSwitchBorad Width=2670\r\n"
                              "SwitchBorad Heigth=3000\r\n"));
    // Every setting is reset to its default before reading, which shows the four values come from
    // the file.
    s = SettingsValues{};
    modProject::getSwitchBoardValues(ctx);
    EXPECT_EQ(s.SwitchBoardTop, 600);
    EXPECT_EQ(s.SwitchBoardLeft, 700);
    EXPECT_EQ(s.SwitchBoardWidth, 2670);
    EXPECT_EQ(s.SwitchBoardHeight, 3000);
}

// A list before an open, the path opened, and the list it must become.
struct RecentCase {
    const char *name;
    RecentFiles::List before;
    const char *opened;
    RecentFiles::List after;
};
class RecentFileOrder : public ::testing::TestWithParam<RecentCase> {};
TEST_P(RecentFileOrder, PutsTheFileOnTop)
{
    RecentFiles::List files = GetParam().before;
    RecentFiles::UpdateFileArray(files, QString::fromLatin1(GetParam().opened));
    EXPECT_EQ(files, GetParam().after) << GetParam().name;
}
namespace {
const QString A = QStringLiteral("/s/a.mdb"), B = QStringLiteral("/s/b.mdb"), C = QStringLiteral("/s/c.mdb"),
              D = QStringLiteral("/s/d.mdb");
}
// Moving the third entry up shifts the two above it down by one. A fifth path pushes out the last
// entry, D. A path that differs only in letter case counts as a new entry. Opening the first entry
// leaves the list as it was, and an empty list fills from the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecentFileOrder,
    ::testing::Values(RecentCase{"third moves up", {A, B, C, D}, "/s/c.mdb", {C, A, B, D}},
                      RecentCase{"fifth drops oldest", {A, B, C, D}, "/s/e.mdb", {QStringLiteral("/s/e.mdb"), A, B, C}},
                      RecentCase{"case differs", {A, B, {}, {}}, "/s/A.mdb", {QStringLiteral("/s/A.mdb"), A, B, {}}},
                      RecentCase{"first stays", {A, B, C, {}}, "/s/a.mdb", {A, B, C, {}}},
                      RecentCase{"into empty list", {}, "/s/a.mdb", {A, {}, {}, {}}}),
    ByCaseName());

// The recent-file items pass an entry of the list itself; moving the entries
// must not change the name being put at the top.
TEST(RecentFiles, AnEntryOfTheListItselfMovesToTheTop)
{
    for (int i = 0; i < 4; ++i) {
        RecentFiles::List files{A, B, C, D};
        // A copy taken before the call, because the call reorders the very list whose element it
        // is given.
        const QString opened = files[std::size_t(i)];
        RecentFiles::UpdateFileArray(files, files[std::size_t(i)]);
        EXPECT_EQ(files[0], opened) << i;
        // The set check catches an entry lost or doubled while the list is reordered.
        EXPECT_EQ(QSet<QString>(files.begin(), files.end()), (QSet<QString>{A, B, C, D})) << i;
    }
}

TEST(RecentFiles, ShowsOnlyTheFilledEntries)
{
    EXPECT_TRUE(RecentFiles::displayItems({}).isEmpty());
    // Blank entries are skipped. index is the entry's 1-based place in the full list, so C keeps
    // 3, and the caption puts &index before the path.
    const QList<RecentFiles::Item> items = RecentFiles::displayItems({A, QString(), C, QString()});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].index, 1);
    EXPECT_EQ(items[0].caption, QStringLiteral("&1 /s/a.mdb"));
    EXPECT_EQ(items[1].index, 3);
    EXPECT_EQ(items[1].caption, QStringLiteral("&3 /s/c.mdb"));
}
