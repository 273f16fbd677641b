/*
 * Tests the Utility helpers: fixed-width padding, the folder part of a path, the digits-only key
 * filter, the whole-second Sleep and backup names. It also tests the FileOps find, copy and remove
 * calls. Padding runs as a parameterised suite over a table of cases named by their text. The
 * FileOps fixture makes files either in the tool's own folder, where names match without regard to
 * letter case, or elsewhere in the temporary folder, where a name means exactly one file.
 */
#include "core/Utility.h"
#include "CaseNames.h"

#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Utility;

struct PadCase {
    const char *name;
    QString (*fn)(const QString &, int);
    const char *text;
    int n;
    const char *expected;
};
// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const PadCase &c, std::ostream *os)
{
    *os << c.name;
}
class Padding : public ::testing::TestWithParam<PadCase> {};
TEST_P(Padding, GivesExactlyNCharacters)
{
    const PadCase &c = GetParam();
    EXPECT_EQ(c.fn(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.expected)) << c.name;
}
// Longer text is cut to n characters. PadRight keeps the first n, while PadLeft and LeadingZeroes
// keep the last n, so 123 at width 2 becomes 23.
INSTANTIATE_TEST_SUITE_P(Cases, Padding,
                         ::testing::Values(PadCase{"right short", PadRight, "12", 4, "12  "},
                                           PadCase{"right long", PadRight, "abcdef", 4, "abcd"},
                                           PadCase{"right empty", PadRight, "", 3, "   "},
                                           PadCase{"left short", PadLeft, "7", 3, "  7"},
                                           PadCase{"left long", PadLeft, "abcdef", 4, "cdef"},
                                           PadCase{"zeros short", LeadingZeroes, "5", 2, "05"},
                                           PadCase{"zeros long", LeadingZeroes, "123", 2, "23"},
                                           PadCase{"zeros exact", LeadingZeroes, "088", 3, "088"}),
                         ByCaseName());

TEST(Utility, GetPathPartKeepsTheLastSeparator)
{
    // Either separator counts, and the result keeps it; a bare name has no folder part and gives a
    // null string.
    EXPECT_EQ(GetPathPart(QStringLiteral("C:\\Data\\site.mdb")), QStringLiteral("C:\\Data\\"));
    EXPECT_EQ(GetPathPart(QStringLiteral("/home/tech/site.mdb")), QStringLiteral("/home/tech/"));
    EXPECT_EQ(GetPathPart(QStringLiteral("site.mdb")), QString());
}

TEST(Utility, AllowDigitsOnlyKeepsDigitsAndBackspace)
{
    // 8 is the backspace code, let through with the digits. Anything else, including a non-Latin
    // code point, becomes 0.
    for (int key : {int('0'), int('7'), int('9'), 8})
        EXPECT_EQ(Allow_digits_only(key), key);
    for (int key : {int('a'), int('-'), int(' '), int(':'), 0x263A})
        EXPECT_EQ(Allow_digits_only(key), 0);
}

TEST(Utility, SleepWaitsForTheSecondsClockToAdvance)
{
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    // Measured in whole seconds since the epoch, so the difference reaches 2 only once two second
    // boundaries have passed.
    Sleep(2);
    EXPECT_GE(QDateTime::currentSecsSinceEpoch() - start, 2);
}

// The tool's own files live in the application folder, where names are
// matched without regard to letter case; touch() makes its files there.
class FileOpsTest : public ::testing::Test {
protected:
    TempAppFolder app;
    FileOps &files = app.context().files;
    QString own(const QString &name) { return app.context().paths.file(name); }
    // Writes one byte so the file exists with content, and returns its path for later checks.
    QString touch(const QString &name, bool inOwnFolder = true)
    {
        const QString p = inOwnFolder ? own(name) : app.file(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return p;
    }
};

TEST_F(FileOpsTest, RemoveFileWildcardMatchesAnyCaseAndTheBareName)
{
    const QString folder = app.context().paths.appDir();
    // Files already in the folder are listed first and struck out afterwards, so only what this
    // test made is compared.
    const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const char *n : {"~TEMP", "~temp.ldb", "~TEMP-journal", "~tempest", "other.mdb"})
        touch(QString::fromLatin1(n));
    EXPECT_TRUE(files.IsFile(own(QStringLiteral("~temp.*"))));
    // The bare ~TEMP, ~temp.ldb and ~TEMP-journal are expected to go, while ~tempest and other.mdb
    // stay. In the sorted list other.mdb comes first because ~ sorts after letters.
    files.RemoveFile(own(QStringLiteral("~temp.*")));
    QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : before)
        left.removeOne(name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("other.mdb"), QStringLiteral("~tempest")}));
}

TEST_F(FileOpsTest, RemoveAndCopyFindOwnFilesWithoutRegardToCase)
{
    touch(QStringLiteral("errors.bak"));
    EXPECT_TRUE(files.fcnCopyFile(own(QStringLiteral("errors.Bak")), own(QStringLiteral("errors2"))));
    EXPECT_TRUE(files.fcnRemoveFile(own(QStringLiteral("ERRORS.BAK"))));
    EXPECT_FALSE(QFile::exists(own(QStringLiteral("errors.bak"))));
    // Removing a file that is not there counts as success, while copying it fails.
    EXPECT_TRUE(files.fcnRemoveFile(own(QStringLiteral("never-there"))));
    EXPECT_FALSE(files.fcnCopyFile(own(QStringLiteral("never-there")), own(QStringLiteral("x"))));
}

// Anywhere else a name is the file of exactly that name: Site.mdb is not
// site.mdb, for finding, copying or removing.
TEST_F(FileOpsTest, ElsewhereANameMeansExactlyThatFile)
{
    const QString site = touch(QStringLiteral("Site.mdb"), false);
    const QString other = app.file(QStringLiteral("site.mdb"));
    EXPECT_FALSE(files.IsFile(other));
    // Outside the own folder, resolve leaves the name as given instead of finding Site.mdb.
    EXPECT_EQ(FileOps::resolve(other), other);
    EXPECT_FALSE(files.fcnCopyFile(other, app.file(QStringLiteral("copy.mdb"))));
    // Succeeds because site.mdb does not exist; Site.mdb is untouched, and it still is after the
    // wildcard below.
    EXPECT_TRUE(files.fcnRemoveFile(other));
    files.RemoveFile(app.file(QStringLiteral("site.*")));
    EXPECT_TRUE(QFile::exists(site));
}

TEST_F(FileOpsTest, RemovingFromAWriteProtectedFolderFails)
{
    // The root user can delete from a read-only folder, so the check could not hold.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores write protection";
    const QString p = touch(QStringLiteral("kept.mdb"), false);
    // Read and search only: without write permission on the folder, its entries cannot be removed.
    QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(files.fcnRemoveFile(p));
    // Write permission is restored so the temporary folder can be emptied after the test.
    QFile::setPermissions(app.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(QFile::exists(p));
}

TEST(Utility, GetBackUpNameReplacesOnlyTheFileNamesExtension)
{
    // Only a dot in the file name counts. The dot in .local belongs to a folder and is left alone,
    // with the extension appended, and only the last dot of site.v2.mdb is replaced. An empty name
    // becomes ~x.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Data\\site.mdb", "C:\\Data\\site.OLD"},
        {"/srv/app/errors", "/srv/app/errors.OLD"},
        {"/home/tech/.local/share/linnet/errors", "/home/tech/.local/share/linnet/errors.OLD"},
        {"/data/site.v2.mdb", "/data/site.v2.OLD"},
        {"", "~x.OLD"},
    };
    for (const auto &[file, expected] : cases)
        EXPECT_EQ(GetBackUpName(QString::fromLatin1(file), QStringLiteral("OLD")), QString::fromLatin1(expected))
            << file;
}
