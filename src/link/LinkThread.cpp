#include "link/LinkThread.h"

#include <QEventLoop>
#include <QSemaphore>

LinkThread::LinkThread()
{
    m_thread.setObjectName(QStringLiteral("link"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

LinkThread::~LinkThread()
{
    // quit() is queued behind the jobs already posted, so they all finish first.
    QMetaObject::invokeMethod(
        m_context, [this] { m_thread.quit(); }, Qt::QueuedConnection);
    m_thread.wait();
}

void LinkThread::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_context, std::move(job), Qt::QueuedConnection);
}

void LinkThread::runAndWait(const std::function<void()> &job)
{
    if (onLinkThread()) {
        job();
        return;
    }
    QEventLoop loop;
    QSemaphore finished;
    // The quit is posted to the caller's thread, so it is only handled once
    // exec() runs: the loop cannot miss it, however fast the job is. It is
    // posted before the semaphore is released, while the loop surely exists.
    QMetaObject::invokeMethod(
        m_context,
        [&job, &loop, &finished] {
            job();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            finished.release();
        },
        Qt::QueuedConnection);
    loop.exec();
    // The loop also ends when the application is told to exit (a required file
    // missing at a Close, say); the job still works on the caller's variables,
    // so the caller waits for it here before they go.
    finished.acquire();
}
