/*
 * Checks the Markdown transcript of a conversation, the file name proposed for it, and how it
 * reaches the disk. The text tests call markdown() directly and compare whole strings. The export
 * tests either go through exportMarkdown() with a fake file chooser, whose answer stands for the
 * user's choice, or call writeTranscript() with a path. Expected headers rely on the fixed update
 * time and on the time zone that initTestCase() sets before the other tests run.
 */
#include "attachments/attachmentstore.h"
#include "export/conversationexporter.h"
#include "fakefilechooser.h"
#include "model/messageversions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>

// The test tables store these types in QVariant, which needs them declared as metatypes at global
// scope before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ChatMessages)

namespace {

// 2023-03-08 20:26:40.5 UTC; 22:56 in the test's local zone (UTC+2:30).
const Timestamp updated {700000000.5};
// 20:26:40.5 plus 2:30 is 22:56:40.5, and the seconds are dropped, not rounded up to 22:57.
const QString date = QStringLiteral("2023-03-08 22:56");

ChatMessage message(ChatRole role, const QString &content, std::optional<TokenUsage> usage = {})
{
    return ChatMessage::make(role, content, usage);
}

// The creation time is far from the update time, so a header that used the wrong one would show
// another date.
Conversation conversation(const QString &title, const ChatMessages &messages = {})
{
    Conversation c = Conversation::make(std::nullopt, Timestamp {1000});
    c.title = title;
    c.messages = messages;
    c.updatedAt = updated;
    return c;
}

// A file that can't be opened reads as empty, so callers should compare with content that isn't
// empty, or a missing file would pass.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the permission bits without the file type, or -1 when stat fails, which equals no real
// mode.
int mode(const QString &path)
{
    struct stat info
    { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A failed QVERIFY returns from this helper only, so the calling test goes on, though it is
// already marked as failed. The data is flushed when the QFile goes out of scope, so it is on disk
// once the helper returns.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class TestConversationExporter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fixed zone east of UTC by a fraction of an hour, so a UTC date would show.
        qputenv("TZ", "XST-2:30");
        // POSIX offsets count from local time to UTC, so -2:30 means 2:30 ahead of UTC. The C
        // library picks up the changed variable when tzset is called.
        tzset();
    }

    void markdown_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<ChatMessages>("messages");
        QTest::addColumn<std::optional<QString>>("providerName");
        QTest::addColumn<std::optional<QString>>("model");
        QTest::addColumn<QString>("expected");

        const std::optional<QString> none;
        const auto some = [](const char *text) { return std::optional(QString::fromUtf8(text)); };
        // Stops before the closing underscore, because rows with a provider add its name inside
        // the emphasis. Each row closes it itself.
        const QString head = QStringLiteral("# Chat\n\n_") + date;

        QTest::newRow("no messages, no provider") << "Chat" << ChatMessages {} << none << none << head + "_\n\n";
        // An empty name hides the model as well: "gpt" must not appear.
        QTest::newRow("provider with empty name shows the date alone")
            << "Chat" << ChatMessages {} << some("") << some("gpt") << head + "_\n\n";
        QTest::newRow("provider without model")
            << "Chat" << ChatMessages {} << some("Groq") << none << head + QStringLiteral(" \u00B7 Groq_\n\n");
        // A model that is present but empty differs from none at all: the separator stays, with
        // nothing after it.
        QTest::newRow("provider with empty model keeps the separator")
            << "Chat" << ChatMessages {} << some("Groq") << some("")
            << head + QStringLiteral(" \u00B7 Groq \u00B7 _\n\n");
        QTest::newRow("one turn with a reported total")
            << "Chat"
            << ChatMessages {message(ChatRole::user, "Hi"),
                             message(ChatRole::assistant, "Hello", TokenUsage {{}, {}, 42})}
            << some("OpenAI") << some("gpt-4o-mini")
            << head
                + QStringLiteral(" \u00B7 OpenAI \u00B7 gpt-4o-mini_\n\n"
                                 "## You\n\nHi\n\n## Assistant _(42 tokens)_\n\nHello\n\n");
        // A line break inside a heading would end it, so the one in the model's name becomes a
        // space. The second reply has no model and keeps the plain heading.
        ChatMessage modelled = message(ChatRole::assistant, "Hello", TokenUsage {{}, {}, 42});
        modelled.model = QStringLiteral("gpt-4o\nmini");
        QTest::newRow("a reply names its model on one line")
            << "Chat" << ChatMessages {modelled, message(ChatRole::assistant, "b")} << none << none
            << head
                + QStringLiteral(
                    "_\n\n## Assistant \u00B7 gpt-4o mini _(42 tokens)_\n\nHello\n\n## Assistant\n\nb\n\n");
        QTest::newRow("assistant without usage") << "Chat" << ChatMessages {message(ChatRole::assistant, "a")} << none
                                                 << none << head + "_\n\n## Assistant\n\na\n\n";
        // A reported total is shown even when it is 0, unlike a sum of zero, which the row for
        // zero input and output expects to be left out.
        QTest::newRow("a total of zero is shown")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {{}, {}, 0})} << none << none
            << head + "_\n\n## Assistant _(0 tokens)_\n\na\n\n";
        QTest::newRow("input and output summed without a total")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {12, 30, {}})} << none << none
            << head + "_\n\n## Assistant _(42 tokens)_\n\na\n\n";
        // The counts are input, output and total, in that order. Here 7 is printed, not 100 + 200
        // = 300.
        QTest::newRow("the total wins over the sum")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {100, 200, 7})} << none << none
            << head + "_\n\n## Assistant _(7 tokens)_\n\na\n\n";
        // A missing count adds nothing to the sum, so output 5 without input gives 5.
        QTest::newRow("output alone counts")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {{}, 5, {}})} << none << none
            << head + "_\n\n## Assistant _(5 tokens)_\n\na\n\n";
        QTest::newRow("usage without counts")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {})} << none << none
            << head + "_\n\n## Assistant\n\na\n\n";
        QTest::newRow("zero input and output")
            << "Chat" << ChatMessages {message(ChatRole::assistant, "a", TokenUsage {0, 0, {}})} << none << none
            << head + "_\n\n## Assistant\n\na\n\n";
        QTest::newRow("usage on a user message is not shown")
            << "Chat" << ChatMessages {message(ChatRole::user, "q", TokenUsage {{}, {}, 9})} << none << none
            << head + "_\n\n## You\n\nq\n\n";
        QTest::newRow("system and user headings")
            << "Chat" << ChatMessages {message(ChatRole::system, "Be brief."), message(ChatRole::user, "q")} << none
            << none << head + "_\n\n## System\n\nBe brief.\n\n## You\n\nq\n\n";
        // The blank lines inside the details element are needed: without them Markdown would treat
        // the reasoning as raw HTML and show the asterisks.
        ChatMessage thought = message(ChatRole::assistant, "4", TokenUsage {{}, {}, 9});
        thought.reasoning = "Add **2** and 2.";
        QTest::newRow("reasoning folded before the answer")
            << "Chat" << ChatMessages {message(ChatRole::user, "2+2?"), thought} << none << none
            << head
                + "_\n\n## You\n\n2+2?\n\n## Assistant _(9 tokens)_\n\n<details><summary>Thinking</summary>\n\n"
                  "Add **2** and 2.\n\n</details>\n\n4\n\n";
        // A closing tag in the reasoning would end the fold early, so its opening bracket is
        // written as an entity. The match ignores case, and the tag comes out in lower case, so
        // DETAILS turns into details.
        ChatMessage escaping = message(ChatRole::assistant, "done");
        escaping.reasoning = "a</details>b</DETAILS>";
        QTest::newRow("a closing tag in the reasoning stays inside")
            << "Chat" << ChatMessages {escaping} << none << none
            << head
                + "_\n\n## Assistant\n\n<details><summary>Thinking</summary>\n\na&lt;/details>b&lt;/details>"
                  "\n\n</details>\n\ndone\n\n";
        // Contents aren't escaped, so a message may hold text that looks like a heading of the
        // transcript. An empty reply still gets its heading, and the blank lines around the
        // missing text add up to four line breaks.
        QTest::newRow("title and contents are written unchanged")
            << "*My* # chat"
            << ChatMessages {message(ChatRole::user, "## You\n\n```\ncode\n```"), message(ChatRole::assistant, "")}
            << none << none
            << QStringLiteral("# *My* # chat\n\n_") + date
                + "_\n\n## You\n\n## You\n\n```\ncode\n```\n\n## Assistant\n\n\n\n";
    }

    void markdown()
    {
        QFETCH(QString, title);
        QFETCH(ChatMessages, messages);
        QFETCH(std::optional<QString>, providerName);
        QFETCH(std::optional<QString>, model);
        QFETCH(QString, expected);
        QCOMPARE(ConversationExporter::markdown(conversation(title, messages), providerName, model), expected);
    }

    void systemPromptAndShownPath_data()
    {
        QTest::addColumn<QString>("systemPrompt");
        QTest::addColumn<QString>("expectedTop");

        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("white space only is none") << " \n\t"
                                                  << "";
        QTest::newRow("one line") << "Be brief."
                                  << "> Be brief.\n\n";
        // The blank line gets a bare ">", since a truly empty line would end the quote. A line
        // that already starts with ">" gets another one and becomes a nested quote.
        QTest::newRow("lines and a blank line stay one quote") << "Be brief.\n\n> Answer in French."
                                                               << "> Be brief.\n>\n> > Answer in French.\n\n";
    }

    void systemPromptAndShownPath()
    {
        QFETCH(QString, systemPrompt);
        QFETCH(QString, expectedTop);
        ChatMessages path {message(ChatRole::user, "q"), message(ChatRole::assistant, "old")};
        // Puts "new" in place of "old" at index 1 and keeps "old" as an earlier version. As the
        // whole text is compared, the test fails if the hidden version is printed.
        path = MessageVersions::branched(path, 1, {message(ChatRole::assistant, "new")});
        Conversation c = conversation("Chat", path);
        c.systemPrompt = systemPrompt;
        QCOMPARE(ConversationExporter::markdown(c, std::nullopt, std::nullopt),
                 QStringLiteral("# Chat\n\n_") + date + "_\n\n" + expectedTop
                     + "## You\n\nq\n\n## Assistant\n\nnew\n\n");
    }

    void sanitizedFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        // A title with nothing left after trimming falls back to a fixed name, so the proposed
        // file is never just a suffix.
        QTest::newRow("empty") << ""
                               << "conversation";
        QTest::newRow("spaces only") << "   "
                                     << "conversation";
        QTest::newRow("line breaks only") << "\n\t \r\n"
                                          << "conversation";
        QTest::newRow("slash and colon") << "a/b:c"
                                         << "a-b-c";
        // Outer spaces go, but the dash that stands for the question mark stays.
        QTest::newRow("trimmed after replacing") << "  a?  "
                                                 << "a-";
        QTest::newRow("only question marks") << "???"
                                             << "---";
        QTest::newRow("two in a row") << "a//b"
                                      << "a--b";
        // Each forbidden character becomes one dash and runs aren't merged, so ten characters give
        // ten dashes.
        QTest::newRow("all ten") << "/\\:?%*|\"<>"
                                 << "----------";
        QTest::newRow("others kept") << QStringLiteral("Grüße, Welt! #1 🎉") << QStringLiteral("Grüße, Welt! #1 🎉");
        QTest::newRow("inner spaces kept") << " New  Chat "
                                           << "New  Chat";
    }

    void sanitizedFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(ConversationExporter::sanitizedFileName(title), expected);
    }

    void exportAsksWithTheDialogTexts()
    {
        FakeFileChooser dialogs;
        // The comparison inside the callback proves nothing if the callback doesn't run, hence the
        // flag. Checking it right after the call also requires the answer to arrive before
        // exportMarkdown returns.
        bool called = false;
        ConversationExporter::exportMarkdown(dialogs, conversation("a/b"), std::nullopt, std::nullopt,
                                             [&](const std::optional<QString> &failure) {
                                                 called = true;
                                                 QCOMPARE(failure, std::nullopt);
                                             });
        QVERIFY(called);
        QCOMPARE(dialogs.saveRequests.size(), 1);
        const FileChooser::Request &request = dialogs.saveRequests.first();
        QCOMPARE(request.title, "Export Conversation");
        QCOMPARE(request.message, "Choose where to save the Markdown transcript.");
        // The slash in "a/b" is replaced before the suffix is added, which gives a-b.md.
        QCOMPARE(request.proposedName, "a-b.md");
        QCOMPARE(request.type.suffix, "md");
    }

    void exportWritesUtf8WithoutMark()
    {
        QTemporaryDir dir;
        FakeFileChooser dialogs;
        dialogs.answer = dir.filePath("out.md");
        const Conversation c = conversation(QStringLiteral("Grüße"), {message(ChatRole::user, QStringLiteral("€ 🎉"))});
        // Starts with a text, so a callback that never runs fails the comparison with nullopt
        // instead of passing.
        std::optional<QString> failure = QStringLiteral("not called");
        ConversationExporter::exportMarkdown(dialogs, c, QStringLiteral("Groq"), QStringLiteral("m"),
                                             [&](const std::optional<QString> &f) { failure = f; });
        QCOMPARE(failure, std::nullopt);
        const QByteArray written = readAll(*dialogs.answer);
        QCOMPARE(written, ConversationExporter::markdown(c, QStringLiteral("Groq"), QStringLiteral("m")).toUtf8());
        // Starting with "#" rules out a byte order mark. The literal is split before the "e"
        // because a hex escape takes every hex digit that follows, and "\x9Fe" would be read as
        // one number.
        QVERIFY(written.startsWith("# Gr\xC3\xBC\xC3\x9F"
                                   "e\n"));
        // A newly created transcript can be read and written by its owner only.
        QCOMPARE(mode(*dialogs.answer), 0600);
    }

    // Every attachment is listed by name under its message; images found in the history's folder
    // are written beside the transcript and linked, one missing from it is listed without a link.
    void attachmentsAreListedAndImagesWrittenBeside()
    {
        QTemporaryDir dir;
        const AttachmentStore store(dir.filePath(QStringLiteral("attachments")));
        const QByteArray png("png bytes");
        // The image has to be in the store before the export, which finds it by digest. An empty
        // result from put means success.
        QCOMPARE(store.put(AttachmentStore::digestOf(png), png), std::nullopt);
        ChatMessage asked = message(ChatRole::user, QStringLiteral("Look"));
        // Only the first digest has bytes in the store. The other two have the length of a digest,
        // but nothing was put under them.
        asked.attachments = {
            {QUuid::createUuid(), "my photo.png", "image/png", AttachmentStore::digestOf(png), png.size()},
            {QUuid::createUuid(), "notes.md", "text/markdown", QString(64, u'b'), 2048},
            {QUuid::createUuid(), "lost.png", "image/png", QString(64, u'c'), 10},
        };
        const Conversation c = conversation(QStringLiteral("Pics"), {asked, message(ChatRole::assistant, "Nice")});
        const QString path = dir.filePath(QStringLiteral("Pics.md"));
        QCOMPARE(ConversationExporter::writeTranscript(path, c, std::nullopt, std::nullopt, store), std::nullopt);

        const QString transcript = QString::fromUtf8(readAll(path));
        // The numbers count images, not attachments: notes.md takes none, so lost.png is 2. The
        // angle brackets let a link target contain spaces, and 2048 bytes are shown as 2.0 KiB.
        QVERIFY2(transcript.contains(QStringLiteral("Look\n\nAttachments:\n\n"
                                                    "- [my photo.png](<Pics_attachments/1-my photo.png>)\n"
                                                    "- notes.md (text/markdown, 2.0 KiB)\n"
                                                    "- [lost.png](<Pics_attachments/2-lost.png>)\n\n## Assistant")),
                 qPrintable(transcript));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("Pics_attachments/1-my photo.png"))), png);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Pics_attachments/2-lost.png"))));
        // Printed without a folder, every attachment is a name only.
        QVERIFY(ConversationExporter::markdown(c, std::nullopt, std::nullopt)
                    .contains(QStringLiteral("- my photo.png (image/png, 9 B)\n")));
    }

    // The chooser's answer is left unset, which stands for a dismissed dialog. Cancelling still
    // calls back, and reports no failure.
    void cancelledExportWritesNothing()
    {
        QTemporaryDir dir;
        FakeFileChooser dialogs;
        std::optional<QString> failure = QStringLiteral("not called");
        ConversationExporter::exportMarkdown(dialogs, conversation("Chat"), std::nullopt, std::nullopt,
                                             [&](const std::optional<QString> &f) { failure = f; });
        QCOMPARE(failure, std::nullopt);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void exportReplacesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.md");
        // The old content is longer than the new, so a write that didn't drop the rest would leave
        // a visible tail.
        writeFile(path, "old content that is longer than the new one\n");
        // Set explicitly, so the result doesn't depend on the umask. The replaced file must keep
        // this mode and not take the 0600 of a new one.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0644), 0);
        QCOMPARE(ConversationExporter::writeTranscript(path, conversation("Chat"), std::nullopt, std::nullopt),
                 std::nullopt);
        QCOMPARE(readAll(path), QByteArray("# Chat\n\n_") + date.toUtf8() + "_\n\n");
        QCOMPARE(mode(path), 0644);
        // Also catches a temporary file left beside the transcript.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"out.md"});
    }

    void failedExportReportsTheReason()
    {
        QTemporaryDir dir;
        FakeFileChooser dialogs;
        // The folder "gone" doesn't exist, so the file can't be created. The export must not
        // create the folder either, which the last check confirms.
        dialogs.answer = dir.filePath("gone/out.md");
        std::optional<QString> failure;
        ConversationExporter::exportMarkdown(dialogs, conversation("Chat"), std::nullopt, std::nullopt,
                                             [&](const std::optional<QString> &f) { failure = f; });
        QVERIFY(failure);
        // The prefix is 15 characters long, so a longer text means that some reason follows it.
        QVERIFY2(failure->startsWith("Export failed: ") && failure->size() > 15, qPrintable(*failure));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void failedOverwriteKeepsTheOldFile()
    {
        // A file-size limit makes the write fail part way, for root too.
        QTemporaryDir dir;
        const QString path = dir.filePath("out.md");
        writeFile(path, "old\n");
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
        // limit returns an error, which the exporter can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Copying the saved limits keeps the hard one, and only the soft one drops to 64 bytes. It
        // can therefore be raised again without privileges.
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // 10000 characters are far beyond the 64 bytes allowed, so the new transcript can't be
        // written in full.
        const Conversation big = conversation("Chat", {message(ChatRole::user, QString(10000, u'x'))});
        const auto failure = ConversationExporter::writeTranscript(path, big, std::nullopt, std::nullopt);
        // The limit and the handler are restored before anything is checked, because a failed
        // check returns at once and would leave both in force for the rest of the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(failure);
        QVERIFY(failure->startsWith("Export failed: "));
        // The old content must survive whole, and the next check sees that no partly written file
        // stays behind.
        QCOMPARE(readAll(path), QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"out.md"});
    }
};

QTEST_GUILESS_MAIN(TestConversationExporter)
#include "tst_conversationexporter.moc"
