/*
 * Seals byte arrays with EncryptedBackup and opens them again, then damages sealed files one place
 * at a time and checks the reason decrypt gives. The two table-driven tests take their rows from
 * the matching _data slot, which Qt Test runs first. The damage rows rest on one layout: a JSON
 * line ended by a newline, 24 bytes of stream header, then chunks that each start with a 4-byte
 * length.
 */
#include "export/encryptedbackup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The passphrase-protected form on its own: what the file shows in the clear, and that a wrong
// passphrase, any changed byte or a cut-off end fails instead of giving wrong data.
namespace {

const QString passphrase = QStringLiteral("correct horse battery");

// Uses the fastest key derivation settings, since the tests seal many times over. A failure ends
// the run through qFatal because QVERIFY expands to a bare return, which a function with a result
// cannot use.
QByteArray sealed(const QByteArray &plain)
{
    QString problem;
    const auto data = EncryptedBackup::encrypt(plain, passphrase, &problem, EncryptedBackup::KdfParams::fastest());
    if (!data)
        qFatal("encrypt failed: %s", qPrintable(problem));
    return *data;
}

// Counts upward as "0 1 2 3 " and cuts at size, so no two chunks hold the same bytes and a swapped
// or repeated chunk would show in the comparison.
QByteArray plainOf(qsizetype size)
{
    QByteArray plain;
    for (qsizetype i = 0; plain.size() < size; ++i)
        plain += QByteArray::number(i) + ' ';
    return plain.left(size);
}

} // namespace

class TestEncryptedBackup : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a backup") << QByteArray(R"({"conversations": [], "providers": [], "version": 1})");
        // Several chunks, the last one short.
        QTest::newRow("200 KiB") << plainOf(200 * 1024 + 7);
        // 131072 bytes fill two 64 KiB chunks exactly: the edge where the last chunk is full
        // instead of short.
        QTest::newRow("two whole chunks") << plainOf(128 * 1024);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray data = sealed(plain);
        QVERIFY(EncryptedBackup::isEncrypted(data));
        // An empty array counts as contained in any array, so the search means something only when
        // there are bytes to look for.
        if (plain.size() > 16)
            QVERIFY(!data.contains(plain.left(16)));
        QString problem;
        // The optional keeps an empty backup, which is a value, apart from a failure, which is
        // nullopt.
        QCOMPARE(EncryptedBackup::decrypt(data, passphrase, &problem), std::optional(plain));
        QCOMPARE(problem, QString());
        // A fresh salt each time: the same content never gives the same file.
        QVERIFY(sealed(plain) != data);
    }

    void headerNamesTheFormInTheClear()
    {
        const QByteArray data = sealed("{}");
        const QJsonObject header = QJsonDocument::fromJson(data.left(data.indexOf('\n'))).object();
        QCOMPARE(header.value(QStringLiteral("format")).toString(), QStringLiteral("orvane-encrypted-backup"));
        QCOMPARE(header.value(QStringLiteral("version")).toInt(), 1);
        QCOMPARE(header.value(QStringLiteral("kdf")).toString(), QStringLiteral("argon2id13"));
        QCOMPARE(header.value(QStringLiteral("opslimit")).toInteger(),
                 qint64(EncryptedBackup::KdfParams::fastest().opsLimit));
        QCOMPARE(header.value(QStringLiteral("memlimit")).toInteger(),
                 qint64(EncryptedBackup::KdfParams::fastest().memLimitBytes));
        QCOMPARE(QByteArray::fromBase64(header.value(QStringLiteral("salt")).toString().toLatin1()).size(), 16);
        QCOMPARE(header.value(QStringLiteral("cipher")).toString(), QStringLiteral("xchacha20poly1305-secretstream"));
        // The plain form, and JSON that merely starts alike, is not taken for it.
        QVERIFY(!EncryptedBackup::isEncrypted(R"({"conversations": [], "providers": [], "version": 1})"));
        // The format value is right here but the first line is a lone brace, so having the key
        // somewhere in the JSON is not enough.
        QVERIFY(!EncryptedBackup::isEncrypted("{\n\"format\": \"orvane-encrypted-backup\"}"));
    }

    void failuresChangeNothingAndSayWhy_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("problem");

        const QByteArray good = sealed(plainOf(100 * 1024));
        const qsizetype bodyStart = good.indexOf('\n') + 1;
        const QString damaged = QStringLiteral("the passphrase is wrong, or the file was changed or damaged.");
        const QString early = QStringLiteral("the file is incomplete: it ends early.");
        const auto flipped = [&](qsizetype at) {
            QByteArray copy = good;
            copy[at] = char(copy.at(at) ^ 0x01);
            return copy;
        };
        // Only the header line is rebuilt, with one salt bit flipped; the body is carried over
        // byte for byte.
        QByteArray otherSalt = good;
        {
            const QJsonObject header = QJsonDocument::fromJson(good.left(bodyStart - 1)).object();
            QByteArray salt = QByteArray::fromBase64(header.value(QStringLiteral("salt")).toString().toLatin1());
            salt[0] = char(salt.at(0) ^ 0x01);
            QJsonObject changed = header;
            changed.insert(QStringLiteral("salt"), QString::fromLatin1(salt.toBase64()));
            otherSalt = QJsonDocument(changed).toJson(QJsonDocument::Compact) + '\n' + good.mid(bodyStart);
        }
        // bodyStart - 1 is the newline and bodyStart - 2 the closing brace, so the cut drops both
        // and the new key goes in before a fresh brace. Salt and limits stay as they were, yet
        // opening it must fail.
        QByteArray longer = good.left(bodyStart - 2) + R"(,"note":"x"})" + '\n' + good.mid(bodyStart);

        QTest::newRow("wrong passphrase") << good << QStringLiteral("wrong horse") << damaged;
        QTest::newRow("salt changed") << otherSalt << passphrase << damaged;
        QTest::newRow("header grew a key") << longer << passphrase << damaged;
        QTest::newRow("stream header byte") << flipped(bodyStart + 3) << passphrase << damaged;
        QTest::newRow("chunk length byte") << flipped(bodyStart + 24 + 2) << passphrase << damaged;
        QTest::newRow("first chunk byte") << flipped(bodyStart + 24 + 4 + 100) << passphrase << damaged;
        QTest::newRow("last byte") << flipped(good.size() - 1) << passphrase << damaged;
        QTest::newRow("one byte more") << good + 'x' << passphrase << damaged;
        // 100 KiB is one chunk of 65536 bytes and one of 36864, so the ten missing bytes belong to
        // the second.
        QTest::newRow("cut in the last chunk") << good.chopped(10) << passphrase << early;
        // Cut exactly after the first (full) chunk: every byte left is genuine but the final mark is missing.
        QTest::newRow("cut after a chunk") << good.left(bodyStart + 24 + 4 + 64 * 1024 + 17) << passphrase << early;
        QTest::newRow("only the header") << good.left(bodyStart) << passphrase << early;
        QTest::newRow("empty passphrase") << good << QString() << QStringLiteral("the passphrase is empty.");
        // No salt or limits follow, so the version has to be judged before the rest of the header
        // is asked for.
        QTest::newRow("newer version") << QByteArray(R"({"format":"orvane-encrypted-backup","version":2})"
                                                     "\n")
                                       << passphrase << QStringLiteral("has version 2");
        // The expected reason names the header, not the passphrase: a costly limit is to be
        // refused as such. The replacement relies on the fastest settings being written as
        // opslimit 1.
        QTest::newRow("greedy parameters")
            << good.left(bodyStart).replace("\"opslimit\":1", "\"opslimit\":100000") + good.mid(bodyStart) << passphrase
            << QStringLiteral("header is damaged");
    }

    void failuresChangeNothingAndSayWhy()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, given);
        QFETCH(QString, problem);
        QString reason;
        QCOMPARE(EncryptedBackup::decrypt(data, given, &reason), std::nullopt);
        // Looks for a part only, since some rows give just a piece of the message.
        QVERIFY2(reason.contains(problem), qPrintable(reason));
    }
};

QTEST_GUILESS_MAIN(TestEncryptedBackup)
#include "tst_encryptedbackup.moc"
