/*
 * Drives CopyFeedback with a clipboard that records and a scheduler that holds its callbacks, so
 * no test waits for real time. A copy puts the text on the clipboard, sets the copied flag and
 * hands a delayed reset to the scheduler; the test then runs that reset by hand. The tests install
 * the scheduler before the first copy, and look at the flag and at how often copiedChanged fires.
 */
#include "copyfeedback.h"
#include "textclipboard.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
struct RecordingClipboard : TextClipboard
{
    QStringList texts;
    void putText(const QString &text) override { texts.append(text); }
};

// Runs scheduled work only when the test says so.
struct ManualScheduler
{
    // Both lists grow together, but runFirst shortens only `pending`, so `delays` keeps every
    // delay asked for.
    QList<std::chrono::milliseconds> delays;
    QList<std::function<void()>> pending;
    CopyFeedback::Scheduler hook()
    {
        // The hook holds a pointer to this scheduler, which must therefore outlive any use of the
        // hook. The tests declare it before the feedback object for that reason.
        return [this](std::chrono::milliseconds delay, std::function<void()> fn) {
            delays.append(delay);
            pending.append(std::move(fn));
        };
    }
    // Needs a pending entry, as takeFirst must not be called on an empty list.
    void runFirst() { pending.takeFirst()(); }
};
} // namespace

// A copy button's confirmation: shown at once, gone 1.2 s after the press that showed it.
class TestCopyFeedback : public QObject
{
    Q_OBJECT

private slots:
    void copyConfirmsUntilItsReset()
    {
        RecordingClipboard clipboard;
        ManualScheduler scheduler;
        CopyFeedback feedback(clipboard);
        feedback.setScheduler(scheduler.hook());
        QSignalSpy changed(&feedback, &CopyFeedback::copiedChanged);

        feedback.copy(QStringLiteral("let a = 1"));
        QCOMPARE(clipboard.texts, QStringList {QStringLiteral("let a = 1")});
        QVERIFY(feedback.copied());
        QCOMPARE(scheduler.delays, QList {1200ms});
        scheduler.runFirst();
        QVERIFY(!feedback.copied());
        QCOMPARE(changed.count(), 2);
    }

    void aSecondPressDoesNotPostponeTheFirstReset()
    {
        RecordingClipboard clipboard;
        ManualScheduler scheduler;
        CopyFeedback feedback(clipboard);
        feedback.setScheduler(scheduler.hook());
        feedback.copy(QStringLiteral("one"));
        feedback.copy(QStringLiteral("two"));
        QCOMPARE(clipboard.texts, (QStringList {QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(scheduler.pending.size(), 2);
        // Attached after both presses, so it counts only what the resets do: the first clears the
        // flag and signals, the second finds it cleared and stays silent, which makes 1.
        QSignalSpy changed(&feedback, &CopyFeedback::copiedChanged);
        scheduler.runFirst();
        QVERIFY(!feedback.copied());
        scheduler.runFirst();
        QVERIFY(!feedback.copied());
        QCOMPARE(changed.count(), 1);
    }

    // The code block that owned it went away (its row removed) before the reset came.
    void aResetAfterTheOwnerIsGoneDoesNothing()
    {
        RecordingClipboard clipboard;
        ManualScheduler scheduler;
        auto feedback = std::make_unique<CopyFeedback>(clipboard);
        feedback->setScheduler(scheduler.hook());
        feedback->copy(QStringLiteral("gone"));
        feedback.reset();
        scheduler.runFirst();
    }
};

QTEST_GUILESS_MAIN(TestCopyFeedback)
#include "tst_copyfeedback.moc"
