/*
 * Follows attachments from raw bytes to the parts of a chat request, and checks what is stored,
 * refused, scaled or swept along the way. The helpers at the top build the inputs in memory, among
 * them a PNG and a PDF put together by hand, so no sample files are needed. Stored content is
 * known by the SHA-256 digest of its bytes: the message JSON names it, the store uses it as the
 * file name, and the sweep compares it with what histories mention. Tests that touch the disk work
 * in a temporary folder of their own, so they share no state and can run in any order.
 */
#include "attachments/attachmentintake.h"
#include "attachments/attachmentsending.h"
#include "attachments/attachmentstore.h"
#include "attachments/attachmentsweep.h"
#include "media/mediadecoder.h"
#include "model/chatmessage.h"
#include "testhome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// Attachments from file to wire part: the digest folder, what is accepted and refused, and
// images made ready for sending.
namespace {

// An image of one colour in the given format. The rows that ask for "webp" need Qt's WebP image
// plugin; if a format cannot be written, qFatal ends the whole program instead of failing one row.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer, so bytes has to be declared first
    // and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, format).write(image))
        qFatal("cannot write %s", format);
    return bytes;
}

// CRC-32 as PNG chunks need it, worked out bit by bit without a table: start from all ones, take
// in the bytes low bit first, and return the complement.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char byte : bytes) {
        // char may be signed: without the cast a byte such as 0x89 would widen to 0xffffff89 and
        // disturb the upper 24 bits as well.
        crc ^= quint8(byte);
        // 0 - (crc & 1) is all ones when the bit about to be shifted out is 1, and zero otherwise,
        // so the polynomial is mixed in just for set bits. Unsigned wrap-around makes this well
        // defined.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first: 20001 is 0x4e21 and becomes 00 00 4e 21.
QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    // The length is given because the array has no terminator and small values begin with zero
    // bytes, at which a C string would end.
    return QByteArray(bytes, 4);
}

// One PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data.
QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG whose header declares the size and whose pixels are not there: decoding it fully would
// be the bomb.
QByteArray declaredPng(quint32 width, quint32 height)
{
    // The header data is 13 bytes: two sizes of four bytes, then bit depth 8, colour type 2 (RGB)
    // and three zero bytes. The explicit 5 keeps those zeros, which would otherwise end the string
    // early.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The checksums are right, so a reader gets as far as the declared size. The sixteen zero
    // bytes are no valid zlib stream, so decoding the pixels has to fail.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0'))
        + chunk("IEND", {});
}

// A small PDF with one line of text on each page.
QByteArray pdfWithPages(const QStringList &texts)
{
    // An object's number is its place in this list plus one, and the references below rely on it:
    // 1 is the catalog, 2 the page tree, 3 the font, then page i is 4 + 2i and its content 5 + 2i.
    // Adding an object before the pages means changing those sums.
    QList<QByteArray> objects;
    QByteArray kids;
    const int pageCount = int(texts.size());
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    // Two pages give "4 0 R 6 0 R ".
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pageCount; ++i) {
        // The text goes between the parentheses as it is, so it must hold no backslash or
        // unbalanced parenthesis, and no letter outside Latin-1.
        const QByteArray stream = "BT /F1 12 Tf 20 100 Td (" + texts.at(i).toLatin1() + ") Tj ET";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents "
                       + QByteArray::number(5 + 2 * i) + " 0 R >>");
        // The length counts the stream's own bytes, without the line feeds that set it apart from
        // the keywords.
        objects.append("<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the position of its "N 0 obj" line. The
        // first is 9, the length of "%PDF-1.4\n".
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // One entry more than there are objects, because entry 0 is the head of the free list. PDF
    // wants each entry to be exactly 20 bytes, which is why there is a space before the line feed
    // and offsets are padded to ten digits.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Takes the size from the image header without decoding the pixels. Unreadable bytes give an
// invalid size, which fails the comparison in the test.
QSize sizeOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// A well-formed digest that no content in these tests has, so it stands for a file that is not in
// the folder.
const QString digestA = QString(64, u'a');

} // namespace

// Qt Test runs each private slot as a test. A slot with the same name plus "_data" runs first and
// fills a table, and the test is then repeated for each row.
class TestAttachments : public QObject
{
    Q_OBJECT
private slots:
    void storedForm_data();
    void storedForm();
    void storeKeepsOneOwnerOnlyFilePerDigest();
    void sweepRemovesOnlyUnreferencedFiles();
    void sweepAtStartKeepsWhatAnyHistoryFileNames();
    void intake_data();
    void intake();
    void hostileImagesAreRefused_data();
    void hostileImagesAreRefused();
    void imagesAreScaledOnlyWhenNeeded_data();
    void imagesAreScaledOnlyWhenNeeded();
    void partsOfAHistory();
};

void TestAttachments::storedForm_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    // The object is left open on purpose: each row adds its own ending, with or without an
    // attachments list, and the closing brace.
    const QByteArray message = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","role":"user","content":"Hi")";
    QTest::newRow("without attachments, as older builds wrote") << message + "}" << QString();
    QTest::newRow("with one") << message
            + R"(,"attachments":[{"id":"1F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("name":"a.png","mediaType":"image/png","sha256":")"
            + digestA.toLatin1() + R"(","byteCount":12}]})"
                              << QString();
    // The digest becomes a file name inside the folder, so a value like this one would lead out of
    // it.
    QTest::newRow("a digest that is a path") << message
            + R"(,"attachments":[{"id":"1F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("name":"a.png","mediaType":"image/png","sha256":"../../x",)"
              R"("byteCount":12}]})"
                                             << "m.attachments[0].sha256: is not a lower-case hex SHA-256 digest";
    // Right length and right digits; the case alone is the reason for refusal.
    QTest::newRow("an upper-case digest") << message
            + R"(,"attachments":[{"id":"1F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("name":"a","mediaType":"text/plain","sha256":")"
            + digestA.toUpper().toLatin1() + R"(","byteCount":1}]})"
                                          << "m.attachments[0].sha256: is not a lower-case hex SHA-256 digest";
    QTest::newRow("no byte count") << message
            + R"(,"attachments":[{"id":"1F9619FF-8B86-D011-B42D-00C04FC964FF",)"
              R"("name":"a","mediaType":"text/plain","sha256":")"
            + digestA.toLatin1() + R"("}]})"
                                   << "m.attachments[0].byteCount: is not a byte count";
}

// Read and written back unchanged; a message without attachments is written without the key.
void TestAttachments::storedForm()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    QString problem;
    // The second argument starts the path in the error text: "m" leads to
    // "m.attachments[0].byteCount: …".
    const auto message = ChatMessage::fromJson(object, QStringLiteral("m"), &problem);
    // A null and an empty QString compare equal, so rows that expect success pass whether problem
    // was left alone or cleared.
    QCOMPARE(problem, error);
    if (!error.isEmpty()) {
        QVERIFY(!message);
        return;
    }
    QVERIFY(message);
    // Comparing JSON objects ignores the order of keys but notices an extra one, such as an empty
    // attachments list.
    QCOMPARE(message->toJson(), object);
    QCOMPARE(ChatMessage::fromJson(message->toJson(), QStringLiteral("m"), &problem), message);
}

// put returns nothing on success and a value when it refuses; read returns the bytes, or nothing
// when they cannot be used.
void TestAttachments::storeKeepsOneOwnerOnlyFilePerDigest()
{
    QTemporaryDir home;
    const AttachmentStore store = AttachmentStore::besideHistory(home.filePath(QStringLiteral("conversations.json")));
    QCOMPARE(store.folder(), home.filePath(QStringLiteral("attachments")));
    const QByteArray bytes("the same bytes");
    const QString digest = AttachmentStore::digestOf(bytes);
    QCOMPARE(store.put(digest, bytes), std::nullopt);
    // Storing the same content again is a success, not a duplicate error, and leaves a single
    // file.
    QCOMPARE(store.put(digest, bytes), std::nullopt);
    QCOMPARE(QDir(store.folder()).entryList(QDir::Files), QStringList {digest});
    // Qt reports the current user's rights beside the owner's, so both pairs are expected. The
    // comparison is exact: a single group or other bit would fail it.
    QCOMPARE(QFile::permissions(store.folder() + u'/' + digest),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(store.read(digest), bytes);

    // Bytes that are not their name's digest, or a name that is not a digest, are never used.
    QVERIFY(store.put(QStringLiteral("../escape"), bytes));
    // From home/attachments, "../escape" would have landed here.
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("escape"))));
    // The file is changed behind the store's back, so its name no longer matches its content. read
    // has to notice this and return nothing instead of the changed bytes.
    QVERIFY(TestHome::writeFile(store.folder() + u'/' + digest, "changed on disk"));
    QCOMPARE(store.read(digest), std::nullopt);
    QCOMPARE(store.read(digestA), std::nullopt);
}

void TestAttachments::sweepRemovesOnlyUnreferencedFiles()
{
    QTemporaryDir home;
    const AttachmentStore store(home.filePath(QStringLiteral("attachments")));
    const QByteArray kept("kept"), dropped("dropped");
    QCOMPARE(store.put(AttachmentStore::digestOf(kept), kept), std::nullopt);
    QCOMPARE(store.put(AttachmentStore::digestOf(dropped), dropped), std::nullopt);
    // This name is not a digest, so the sweep must neither remove the file nor list it, although
    // nothing refers to it.
    const QString foreign = store.folder() + QStringLiteral("/notes.txt");
    QVERIFY(TestHome::writeFile(foreign, "not ours"));

    // A file written after the sweep's moment may belong to a message another program is saving.
    QCOMPARE(store.sweep({}, QDateTime::currentDateTime().addSecs(-3600)), QStringList());
    const QSet<QString> referenced {AttachmentStore::digestOf(kept)};
    // A moment one minute ahead makes the files just written old enough, so the references alone
    // decide. The result lists the digests that were removed.
    QCOMPARE(store.sweep(referenced, QDateTime::currentDateTime().addSecs(60)),
             QStringList {AttachmentStore::digestOf(dropped)});
    QCOMPARE(store.read(AttachmentStore::digestOf(kept)), kept);
    QVERIFY(!store.contains(AttachmentStore::digestOf(dropped)));
    QVERIFY(QFile::exists(foreign));

    // The message itself has no attachment; the older version kept inside it does. If other
    // versions were not searched, the sweep would delete a file that the user can still go back
    // to.
    ChatMessage withVersion = ChatMessage::make(ChatRole::user, QStringLiteral("q"));
    ChatMessage older = ChatMessage::make(ChatRole::user, QStringLiteral("older"));
    older.attachments.append({QUuid::createUuid(), "k", "text/plain", AttachmentStore::digestOf(kept), 4});
    withVersion.otherVersions.append({older});
    QCOMPARE(AttachmentSending::referencedDigests({withVersion}), referenced);
}

// The history, pretty-printed or not, and a snapshot that could be restored all keep their files.
void TestAttachments::sweepAtStartKeepsWhatAnyHistoryFileNames()
{
    QTemporaryDir home;
    const QString history = home.filePath(QStringLiteral("conversations.json"));
    const AttachmentStore store = AttachmentStore::besideHistory(history);
    QStringList digests;
    for (const char *bytes : {"in history", "spaced", "in snapshot", "unreferenced"}) {
        digests.append(AttachmentStore::digestOf(bytes));
        QCOMPARE(store.put(digests.last(), bytes), std::nullopt);
    }
    // The second entry has a space before the colon and a line break after it. A search for the
    // exact bytes "sha256":" would miss it and the sweep would delete its file, so the break
    // inside the raw string must stay.
    QVERIFY(
        TestHome::writeFile(history, R"([{"attachments":[{"sha256":")" + digests.at(0).toLatin1() + R"("},{"sha256" :
 ")" + digests.at(1).toLatin1() + R"("}]}])"));
    // run is given the history's path alone, so it has to find the snapshots folder beside it by
    // itself.
    QVERIFY(TestHome::writeFile(home.filePath(QStringLiteral("snapshots/daily.json")),
                                R"({"sha256":")" + digests.at(2).toLatin1() + R"("})"));
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    QCOMPARE(AttachmentSweep::run(history, later), QStringList {digests.at(3)});
    for (qsizetype i = 0; i < 3; ++i)
        QVERIFY(store.contains(digests.at(i)));
}

// An empty refusal means that the file is accepted. For refused rows the test does not look at
// mediaType and pageCount.
void TestAttachments::intake_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("png") << "a.png" << encoded({4, 3}, "png") << "image/png" << 0 << QString();
    // The type comes from the content: the name's ending says nothing about JPEG.
    QTest::newRow("jpeg named .dat") << "photo.dat" << encoded({4, 3}, "jpeg") << "image/jpeg" << 0 << QString();
    // Qt can read GIF but not write it, so encoded() cannot make this one.
    QTest::newRow("gif") << "a.gif" << QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=")
                         << "image/gif" << 0 << QString();
    QTest::newRow("webp") << "a.webp" << encoded({4, 3}, "webp") << "image/webp" << 0 << QString();
    QTest::newRow("pdf") << "doc.pdf" << pdfWithPages({"One", "Two"}) << "application/pdf" << 2 << QString();
    // Letters outside ASCII are accepted as UTF-8. The Latin-1 row below ends in a lone 0xe9,
    // which is not valid UTF-8, and is refused.
    QTest::newRow("markdown") << "notes.md" << QByteArray("# Title\n\nçà\n") << "text/markdown" << 0 << QString();
    QTest::newRow("text by content, whatever the name")
        << "fake.png" << QByteArray("plain words") << "text/plain" << 0 << QString();
    QTest::newRow("json") << "data.json" << QByteArray("{\"a\":1}") << "application/json" << 0 << QString();
    QTest::newRow("latin-1 text") << "old.txt" << QByteArray("caf\xe9") << QString() << 0 << "neither an image";
    // The length keeps the bytes after the NUL; without it the content would be the harmless text
    // "ab".
    QTest::newRow("binary with NUL") << "blob.txt" << QByteArray("ab\0cd", 5) << QString() << 0 << "neither an image";
    // 524,289 bytes, one more than 512 KiB.
    QTest::newRow("text over 512 KiB") << "big.txt" << QByteArray(512 * 1024 + 1, 'x') << QString() << 0
                                       << "over 512 KiB";
    // It starts like a PDF, so it gets the PDF's own refusal and not the general "neither an
    // image".
    QTest::newRow("a broken PDF") << "bad.pdf" << QByteArray("%PDF-1.4\ngarbage") << QString() << 0
                                  << "the PDF cannot be read";
}

void TestAttachments::intake()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mediaType);
    QFETCH(int, pageCount);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(TestHome::writeFile(path, bytes));

    const auto read = AttachmentIntake::fromFile(path, MediaDecoder());
    if (!refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(read));
        QVERIFY2(std::get<QString>(read).contains(refusal), qPrintable(std::get<QString>(read)));
        QVERIFY(std::get<QString>(read).contains(name));
        return;
    }
    // Shows the refusal text if an accepted row is refused; std::get below would just throw.
    if (const QString *problem = std::get_if<QString>(&read))
        QFAIL(qPrintable(*problem));
    const PendingAttachment pending = std::get<PendingAttachment>(read);
    QCOMPARE(pending.attachment.name, name);
    QCOMPARE(pending.attachment.mediaType, mediaType);
    // Count, digest and bytes are those of the file as written: intake does not re-encode
    // anything, and scaling is left to sending.
    QCOMPARE(pending.attachment.byteCount, bytes.size());
    QCOMPARE(pending.attachment.sha256, AttachmentStore::digestOf(bytes));
    QCOMPARE(pending.bytes, bytes);
    QCOMPARE(pending.pageCount, pageCount);
}

void TestAttachments::hostileImagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // Two refusals are told apart below: "cannot be read" where the header yields no size, and
    // "cannot be decoded" where the size is known but the pixels fail.
    const QByteArray png = encoded({64, 64}, "png");
    QTest::newRow("truncated png") << png.left(png.size() / 2) << "cannot be decoded";
    QTest::newRow("png magic then garbage") << QByteArray("\x89PNG\r\n\x1a\nnot a png at all", 24) << "cannot be read";
    QTest::newRow("jpeg magic then nothing") << QByteArray("\xff\xd8\xff", 3) << "cannot be read";
    // Just 200,010 pixels in all, so the limit on the edge is what refuses it.
    QTest::newRow("an edge over 20,000 px") << declaredPng(20001, 10) << "declares 20001 × 10 pixels";
    // 108,000,000 pixels with both edges under 20,000, so the limit on the area is what refuses
    // it.
    QTest::newRow("over 100 megapixels") << declaredPng(12000, 9000) << "declares 12000 × 9000 pixels";
    // Exactly 100,000,000 pixels is still within the limit, so this one gets as far as decoding
    // and fails there.
    QTest::newRow("the largest accepted size without its pixels") << declaredPng(10000, 10000) << "cannot be decoded";
}

// Refused with a message, never decoded in full, and nothing is stored.
void TestAttachments::hostileImagesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const auto read = AttachmentIntake::fromBytes(QStringLiteral("hostile.png"), bytes, MediaDecoder());
    QVERIFY(std::holds_alternative<QString>(read));
    const QString refusal = std::get<QString>(read);
    QVERIFY2(refusal.startsWith(QStringLiteral("“hostile.png” cannot be attached: ")) && refusal.contains(why),
             qPrintable(refusal));
}

void TestAttachments::imagesAreScaledOnlyWhenNeeded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QSize>("sentSize");
    QTest::addColumn<QString>("sentType");
    QTest::addColumn<bool>("sameBytes");
    // Exactly 1568 on the longer edge still fits and is sent as it is.
    QTest::newRow("fits") << encoded({1568, 900}, "png") << "image/png" << QSize(1568, 900) << "image/png" << true;
    QTest::newRow("wide png") << encoded({3136, 1000}, "png") << "image/png" << QSize(1568, 500) << "image/png"
                              << false;
    // The longer edge sets the scale, here the height: 1568 / 4000 = 0.392, and 2000 × 0.392 =
    // 784.
    QTest::newRow("tall jpeg stays jpeg")
        << encoded({2000, 4000}, "jpeg") << "image/jpeg" << QSize(784, 1568) << "image/jpeg" << false;
    QTest::newRow("large webp goes as png")
        << encoded({1600, 1600}, "webp") << "image/webp" << QSize(1568, 1568) << "image/png" << false;
}

void TestAttachments::imagesAreScaledOnlyWhenNeeded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mediaType);
    QFETCH(QSize, sentSize);
    QFETCH(QString, sentType);
    QFETCH(bool, sameBytes);
    const auto sent = MediaDecoder().imageForSending(bytes, mediaType);
    QVERIFY(std::holds_alternative<AttachmentMedia::Image>(sent));
    const auto image = std::get<AttachmentMedia::Image>(sent);
    QCOMPARE(sizeOf(image.bytes), sentSize);
    QCOMPARE(image.mediaType, sentType);
    // Checks both directions: an image that fits must come back byte for byte, not encoded anew,
    // and a scaled one must differ.
    QCOMPARE(image.bytes == bytes, sameBytes);
}

// Every attachment of the history goes again: images as bytes, files as marked text, and a file
// gone from the folder as a note, without failing the turn.
void TestAttachments::partsOfAHistory()
{
    QTemporaryDir home;
    const AttachmentStore store(home.filePath(QStringLiteral("attachments")));
    const QByteArray png = encoded({8, 8}, "png");
    const QByteArray pdf = pdfWithPages({"Hello", "World"});
    const QByteArray text("let x = 1;\n");
    // Three of the four attachments get a file; the one named gone refers to digestA and has none.
    for (const QByteArray &bytes : {png, pdf, text})
        QCOMPARE(store.put(AttachmentStore::digestOf(bytes), bytes), std::nullopt);
    const Attachment image {QUuid::createUuid(), "a.png", "image/png", AttachmentStore::digestOf(png), png.size()};
    const Attachment document {QUuid::createUuid(), "d.pdf", "application/pdf", AttachmentStore::digestOf(pdf),
                               pdf.size()};
    const Attachment source {QUuid::createUuid(), "x.rs", "text/plain", AttachmentStore::digestOf(text), text.size()};
    const Attachment gone {QUuid::createUuid(), "gone.txt", "text/plain", digestA, 3};
    ChatMessage first = ChatMessage::make(ChatRole::user, QStringLiteral("first"));
    first.attachments = {image, document};
    ChatMessage second = ChatMessage::make(ChatRole::user, QStringLiteral("second"));
    second.attachments = {source, gone};

    const auto made
        = AttachmentSending::parts({first, ChatMessage::make(ChatRole::assistant, "A"), second}, store, MediaDecoder());
    QVERIFY(std::holds_alternative<AttachmentParts>(made));
    const AttachmentParts parts = std::get<AttachmentParts>(made);
    // Two attachments from each user message, the earlier one included, keyed by attachment id.
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.value(image.id).kind, AttachmentPart::Kind::image);
    QCOMPARE(parts.value(image.id).imageBytes, png);
    QCOMPARE(parts.value(image.id).mediaType, QStringLiteral("image/png"));
    // The text keeps its own line feed and another is added before the closing tag, hence the
    // empty line.
    QCOMPARE(parts.value(source.id).text, QStringLiteral("<file name=\"x.rs\">\nlet x = 1;\n\n</file>"));
    // Looks for the words alone, because the spacing and line breaks of extracted PDF text are not
    // fixed here.
    QVERIFY2(parts.value(document.id).text.contains(QStringLiteral("Hello")),
             qPrintable(parts.value(document.id).text));
    QVERIFY(parts.value(document.id).text.contains(QStringLiteral("World")));
    QCOMPARE(parts.value(gone.id).text,
             QStringLiteral("<file name=\"gone.txt\">\n(This attachment is missing.)\n</file>"));
}

// A QCoreApplication is enough, since QImage needs no window system. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
