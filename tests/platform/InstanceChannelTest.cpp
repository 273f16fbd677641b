#include "platform/InstanceChannel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// A second start's hand-over, run beside the event loop of the listening side
// (the hand-over waits for the answer, which the listener sends from its loop).
bool handOverWhileListening(const QString &name, const QString &file,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    std::future<bool> sent =
        std::async(std::launch::async, [&] { return InstanceChannel::handOver(name, file, timeout); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return sent.get();
}

// A name no other test run uses.
QString uniqueName()
{
    static int count = 0;
    return InstanceChannel::serverName(
        u"%1/linnet-channel-test-%2-%3"_s.arg(QDir::tempPath()).arg(QCoreApplication::applicationPid()).arg(++count));
}
} // namespace

TEST(InstanceChannel, TheRunningToolReceivesEachFileAsNamed)
{
    InstanceChannel channel;
    const QString name = uniqueName();
    ASSERT_TRUE(channel.listen(name)) << channel.errorString().toStdString();
    QSignalSpy received(&channel, &InstanceChannel::fileReceived);

    // Names a shell or a file manager may well pass: blanks, non-ASCII
    // letters, a percent sign and a line break, which must not end the request.
    const QStringList files{u"/srv/sites/North school.mdb"_s, u"/home/tech/Schüle 100%.mdb"_s,
                            u"/tmp/two\nlines.mdb"_s};
    for (const QString &file : files)
        EXPECT_TRUE(handOverWhileListening(name, file)) << file.toStdString();
    ASSERT_EQ(received.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(received[i].first().toString(), files[i]);
}

TEST(InstanceChannel, ARelativeNameArrivesAsAnAbsolutePath)
{
    // The second start may run in another folder than the running tool.
    InstanceChannel channel;
    const QString name = uniqueName();
    ASSERT_TRUE(channel.listen(name));
    QSignalSpy received(&channel, &InstanceChannel::fileReceived);
    ASSERT_TRUE(handOverWhileListening(name, u"site.mdb"_s));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].first().toString(), QDir::current().absoluteFilePath(u"site.mdb"_s));
}

TEST(InstanceChannel, WithoutARunningToolTheHandOverFailsAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(InstanceChannel::handOver(uniqueName(), u"/tmp/site.mdb"_s));
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(InstanceChannel, AListenerThatNeverAnswersIsGivenUp)
{
    // A tool that hangs must not hang the second start with it: it then
    // starts on its own and says the tool is already running.
    QLocalServer silent;
    const QString name = uniqueName();
    ASSERT_TRUE(silent.listen(name));
    EXPECT_FALSE(handOverWhileListening(name, u"/tmp/site.mdb"_s, std::chrono::milliseconds(300)));
}

TEST(InstanceChannel, ASocketLeftByAToolThatDiedIsTakenOver)
{
    const QString name = uniqueName();
    // What a killed tool leaves: the socket file, with nobody behind it.
    const QString path = QDir::tempPath() + u'/' + name;
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceChannel channel;
    ASSERT_TRUE(channel.listen(name)) << channel.errorString().toStdString();
    QSignalSpy received(&channel, &InstanceChannel::fileReceived);
    EXPECT_TRUE(handOverWhileListening(name, u"/tmp/site.mdb"_s));
    EXPECT_EQ(received.size(), 1);
}

TEST(InstanceChannel, TheNameBelongsToTheUserAndTheApplicationFolder)
{
    QTemporaryDir one, two;
    const QString link = two.filePath(u"link"_s);
    ASSERT_TRUE(QFile::link(one.path(), link));
    // The same folder reached through a link is the same tool.
    EXPECT_EQ(InstanceChannel::serverName(one.path()), InstanceChannel::serverName(link));
    EXPECT_EQ(InstanceChannel::serverName(one.path()), InstanceChannel::serverName(one.path() + u"/"_s));
    EXPECT_NE(InstanceChannel::serverName(one.path()), InstanceChannel::serverName(two.path()));
    EXPECT_TRUE(InstanceChannel::serverName(one.path()).contains(QString::number(::getuid())));
}
