// A file handed over by a second start while a changed configuration is open.
#include "app/ToolHandOver.h"
#include "LifecycleFixture.h"
#include "platform/InstanceChannel.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <future>

namespace {
class HandOver : public LifecycleTest {
protected:
    HandOver() { EXPECT_TRUE(m_channel.listen(m_name)) << m_channel.errorString().toStdString(); }

    // The second start's hand-over, beside the event loop of the running tool,
    // then the tool's own loop until it has dealt with the file.
    void handOver(const QString &file)
    {
        std::future<bool> sent =
            std::async(std::launch::async, [&] { return InstanceChannel::handOver(m_name, file); });
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        ASSERT_TRUE(sent.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !prompter().asked().isEmpty() && m_handOver.pending().isEmpty(); }));
    }

    QString openChanged()
    {
        const QString file = openValidFile(QStringLiteral("A.mdb"));
        exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2002' WHERE clid_station = 2")});
        state().markUnsaved();
        return file;
    }

    // The channel of the test's own application folder.
    QString m_name = InstanceChannel::serverName(app.path());
    InstanceChannel m_channel;
    QWidget m_mainWindow;
    ToolHandOver m_handOver{m_channel, m_mainWindow, files, [] { return false; }};
};
} // namespace

// The handed file is looked at first: one that does not exist is said so, and
// the changed configuration stays open without Close's question.
TEST_F(HandOver, AFileThatCannotOpenLeavesTheChangedConfigurationAsItIs)
{
    const QString a = openChanged();
    const QString missing = app.file(QStringLiteral("none.mdb"));

    handOver(missing);

    EXPECT_EQ(prompter().texts(), QStringList{missing + QStringLiteral("\r\n does not exist.")});
    EXPECT_EQ(state().CurrentFileName, a);
    EXPECT_TRUE(state().UnsavedChanges);
    EXPECT_EQ(window.unloaded, 0);
}

// A file that opens is opened after Close's question about the changed one.
TEST_F(HandOver, AFileThatOpensComesAfterClosesQuestion)
{
    const QString a = openChanged();
    const QString b = validFile(QStringLiteral("B.mdb"));
    prompter().answer(Prompter::AnswerNo);

    handOver(b);

    EXPECT_EQ(prompter().texts(),
              QStringList{QStringLiteral("Do you want to save changes to ") + a + QStringLiteral("?")});
    EXPECT_EQ(state().CurrentFileName, b);
}
