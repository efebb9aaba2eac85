#include "singleinstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// One program per user: a later launch hands over to the running one instead of opening the
// stores a second time.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondLaunchHandsOverAndFirstIsAskedToShow()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QCOMPARE(first.claim(), SingleInstance::Outcome::primary);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        SingleInstance second(folder.path());
        QCOMPARE(second.claim(), SingleInstance::Outcome::handedOver);
        QVERIFY(activations.wait(5000));
    }

    void filesLeftByACrashedProgramAreTakenOver()
    {
        QTemporaryDir folder;
        QFile socket(folder.path() + QStringLiteral("/orvane.socket"));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();
        // A lock naming a process that no longer runs.
        QFile lock(folder.path() + QStringLiteral("/orvane.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("2147483600\norvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        SingleInstance instance(folder.path());
        QCOMPARE(instance.claim(), SingleInstance::Outcome::primary);

        SingleInstance later(folder.path());
        QSignalSpy activations(&instance, &SingleInstance::activationRequested);
        QCOMPARE(later.claim(), SingleInstance::Outcome::handedOver);
        QVERIFY(activations.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
