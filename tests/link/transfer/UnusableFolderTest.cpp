// An application folder on a full or read-only file system: start-up says
// what is wrong with the folder, instead of taking it for another instance.
// Needs root for its own small tmpfs; skipped where mounting is not allowed.
#include "Programs.h"
#include "StaleLock.h"
#include "TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace {
class SmallFileSystem {
public:
    SmallFileSystem()
    {
        if (::geteuid() != 0 || !m_dir.isValid())
            return;
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    bool remount(unsigned long flags)
    {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr, MS_REMOUNT | flags, "size=2m") ==
               0;
    }
    // Writes until the file system has no block left.
    void fill()
    {
        QFile ballast(path(QStringLiteral("ballast")));
        if (!ballast.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (ballast.write(block) == block.size() && ballast.flush()) {
        }
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
} // namespace

// Start-up says what is wrong with the folder, and says it the same with a
// lock left behind by a process that has ended (killed, or the power cut).
TEST(UnusableApplicationFolder, AFullOrReadOnlyFolderIsNamedNotTakenForAnotherInstance)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << "needs root and permission to mount a tmpfs";
    TempAppFolder app;
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    const QString appDir = fs.path(QStringLiteral("app"));
    const QString lock = appDir + QStringLiteral("/.linnet-tool.lock");
    // A folder in use before the disk filled or went read-only.
    ASSERT_EQ(runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("dump"), site}).status, 0);
    QFile::remove(lock);
    const auto dump = [&] { return runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("dump"), site}); };

    ASSERT_TRUE(fs.remount(MS_RDONLY));
    const CliRun readOnly = dump();
    EXPECT_EQ(readOnly.status, 3);
    EXPECT_FALSE(readOnly.err.contains(QStringLiteral("already running"))) << readOnly.err.toStdString();
    EXPECT_TRUE(readOnly.err.contains(QStringLiteral("read-only"))) << readOnly.err.toStdString();
    EXPECT_TRUE(readOnly.err.contains(appDir)) << readOnly.err.toStdString();
    ASSERT_TRUE(fs.remount(0));
    ASSERT_TRUE(writeStaleLock(lock));
    ASSERT_TRUE(fs.remount(MS_RDONLY));
    const CliRun readOnlyStale = dump();
    EXPECT_EQ(readOnlyStale.status, 3);
    EXPECT_EQ(readOnlyStale.err, readOnly.err);

    // On a full disk the lock cannot be written: the stale one is left first.
    ASSERT_TRUE(fs.remount(0));
    ASSERT_TRUE(writeStaleLock(lock));
    fs.fill();
    const CliRun fullStale = dump();
    ASSERT_TRUE(QFile::remove(lock));
    fs.fill(); // the lock's block, freed
    const CliRun full = dump();
    EXPECT_EQ(full.status, 3);
    EXPECT_FALSE(full.err.contains(QStringLiteral("already running"))) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains(QStringLiteral("no space"))) << full.err.toStdString();
    EXPECT_EQ(fullStale.status, 3);
    EXPECT_EQ(fullStale.err, full.err);
}
