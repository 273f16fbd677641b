// An application folder on a full or read-only file system: start-up says
// what is wrong with the folder, instead of taking it for another instance.
// Needs root for its own small tmpfs; skipped where mounting is not allowed.
#include "Programs.h"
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

TEST(UnusableApplicationFolder, AFullOrReadOnlyFolderIsNamedNotTakenForAnotherInstance)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << "needs root and permission to mount a tmpfs";
    TempAppFolder app;
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    const QString appDir = fs.path(QStringLiteral("app"));
    // A folder in use before the disk filled or went read-only.
    ASSERT_EQ(runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("dump"), site}).status, 0);
    QFile::remove(appDir + QStringLiteral("/.linnet-tool.lock"));

    ASSERT_TRUE(fs.remount(MS_RDONLY));
    CliRun run = runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("dump"), site});
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(run.err.contains(QStringLiteral("already running"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("read-only"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(appDir)) << run.err.toStdString();

    ASSERT_TRUE(fs.remount(0));
    fs.fill();
    run = runCli({QStringLiteral("--app-dir"), appDir, QStringLiteral("dump"), site});
    EXPECT_EQ(run.status, 3);
    EXPECT_FALSE(run.err.contains(QStringLiteral("already running"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("no space"))) << run.err.toStdString();
}
