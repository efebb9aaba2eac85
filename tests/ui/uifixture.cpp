// Helper of scripts/screenshots.sh. "seed" fills the current home (HOME, XDG_*) through the real
// stores with two providers and four conversations, the newest a short chat; "seed-long" with one
// provider and a conversation whose reply is a long Markdown answer (headings, lists, a quote, inline
// code, a table, and a paragraph and a code block longer than a transcript piece); "seed-provider"
// with one provider and no conversation yet; "seed-local BASE-URL" a local server's provider and
// replies with their models and costs; "seed-thinking" a conversation whose reply thought first;
// "seed-stopped" a local server's provider that is not running, with three conversations;
// "seed-attachments" a question sent with a picture and a notes file; "hold-clipboard-image" keeps
// a picture on the clipboard until ended; "history" (after seed) snapshots of earlier days, a large
// ChatGPT export and a protected backup in ~/Documents.
// "serve-streaming [--silent]" seeds a provider on a server of its own on 127.0.0.1 and serves it:
// it prints the base URL, then "streamed" once it has sent the first part of a reply (with
// --silent, nothing but the reply's start) and holds the stream open, until its stdin closes.
// "settle WINDOW-ID [QUIET-MS [TIMEOUT-MS]]" waits until one X11 window of the running program
// holds still; "grab WINDOW-ID FILE [QUIET-MS [TIMEOUT-MS]]" then saves a PNG of it.
#include "attachments/attachmentstore.h"
#include "export/configarchive.h"
#include "model/conversationstore.h"
#include "model/folderstore.h"
#include "model/historysnapshots.h"
#include "model/jsonread.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "wirelines.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
// Leaves the message's model unset. Replies that must name the model that gave them are built with
// answered() instead.
ChatMessage said(ChatRole role, const QString &text, std::optional<TokenUsage> usage = {})
{
    return ChatMessage::make(role, text, usage);
}

// The age is relative to the moment the fixture runs, so the seeded conversations keep the same
// distance from "now" whenever they are made.
Conversation conversation(const QString &title, double hoursAgo, const ChatMessages &messages)
{
    // Fractions of an hour become whole seconds: 0.5 gives 1800 seconds back, 0.01 gives 36. The
    // minus sign turns an age into a point in the past, so a larger `hoursAgo` means an older
    // conversation.
    const Timestamp at = Timestamp::fromDateTime(QDateTime::currentDateTime().addSecs(qint64(-hoursAgo * 3600)));
    Conversation c = Conversation::make(std::nullopt, at);
    c.title = title;
    c.messages = messages;
    return c;
}

// Exits once the keys are stored.
int waitForKeys(ProviderStore &providers)
{
    // A quit() called before exec() has no effect, so the case where no job is pending is checked
    // by a zero timer, which fires only once the loop below runs. Checking it directly here would
    // leave the loop waiting for a signal that may already have gone by.
    QTimer::singleShot(0, [&providers] {
        if (providers.pendingKeychainJobs() == 0)
            QCoreApplication::quit();
    });
    // Covers the other case, where jobs are still pending when the loop starts. The connection is
    // made before exec(), so a signal sent from the loop cannot be missed.
    QObject::connect(&providers, &ProviderStore::keychainIdle, qApp, &QCoreApplication::quit);
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    // quit() makes this return 0, so callers can hand the result on as the exit status of the
    // process; another value means the keys were not reported stored in time.
    return QCoreApplication::exec();
}

// A reply as the model named in its request sent it.
ChatMessage answered(const QString &model, const QString &text, TokenUsage usage)
{
    ChatMessage message = ChatMessage::make(ChatRole::assistant, text, usage);
    message.model = model;
    return message;
}

// Copies the preset at index 0 and fills in what a user would have set. The callers pick presets
// by position, so reordering Provider::presets() changes which provider gets seeded.
Provider groqWithKey()
{
    Provider groq = Provider::presets().at(0);
    groq.id = QUuid::createUuid();
    groq.apiKey = QStringLiteral("gsk-screenshot-key-0123456789");
    // The preset's own model sits among the cached ones, so the selected model is also one the
    // list offers.
    groq.cachedModels = {QStringLiteral("llama-3.1-8b-instant"), groq.model, QStringLiteral("mixtral-8x7b-32768")};
    return groq;
}

// Builds the reply in three parts: a fixed opening, two generated stretches (one paragraph, one
// code block) and a fixed ending with a table, a quote and nested lists. The lengths come from the
// two loops, so those are what to change if the transcript's piece size grows.
int seedLong()
{
    ProviderStore providers;
    const Provider provider = groqWithKey();
    providers.add(provider);

    QString reply = QStringLiteral(
        "# Profiling a slow Python service\n\n"
        "Measure before changing anything: a profile shows where the time goes, and it is rarely where "
        "you expect.\n\n"
        "## 1. Reproduce it\n\n"
        "Run the slow request against a copy of the data with `time`, and write the numbers down.\n\n"
        "## 2. Profile it\n\n");
    // The 60 sentences end in a space and never in a line break, so Markdown reads them as a
    // single paragraph.
    for (int i = 0; i < 60; ++i)
        reply += QStringLiteral("Sentence %1 of a long paragraph, which the transcript lays out in pieces. ").arg(i);
    // The blank line ends the long paragraph before the fence opens; the closing fence is the
    // first thing in the fixed text after the loop.
    reply += QStringLiteral("\n\n```python\n");
    for (int i = 0; i < 100; ++i)
        reply += QStringLiteral("value_%1 = compute(%1, factor=%2)  # keep the running total\n").arg(i).arg(i % 7);
    reply += QStringLiteral(
        "```\n\n"
        "## What the profile showed\n\n"
        "| Function | Calls | Total time | Share |\n|---|---:|---:|---:|\n"
        "| `load_rows` | 1 | 4.82 s | 61 % |\n| `parse_date` | 120,000 | 2.10 s | 27 % |\n"
        "| `render` | 1 | 0.74 s | 9 % |\n| other | | 0.22 s | 3 % |\n\n"
        "> Measure again after each change: a fix that helps on a laptop can make no difference on the "
        "server.\n\n"
        "### Next steps\n\n"
        "1. Cache `parse_date`: most rows share a handful of dates.\n"
        "2. Read the rows in batches with `fetchmany(1000)` instead of all at once, so the first rows "
        "are on their way while the database still reads the rest.\n"
        "   - Keep the batch size a setting, so it can be tuned.\n"
        "   - Log how long each batch takes.\n"
        "3. Put `render` behind a template cache.\n\n"
        "With those three the request should drop from **7.9 s** to well under *two seconds*.");

    ConversationStore conversations;
    // The reply carries the seeded provider's own model, so the conversation and the provider
    // agree. The usage figures add up as well: 31 + 9120 = 9151.
    conversations.merge({conversation(QStringLiteral("Profiling a slow service"), 0.1,
                                      {said(ChatRole::user,
                                            QStringLiteral("My Python service got slow. Walk me "
                                                           "through finding out why, with the code.")),
                                       answered(provider.model, reply, TokenUsage {31, 9120, 9151})})});
    return waitForKeys(providers);
}

// A provider chosen and nothing said yet: the empty chat.
int seedProvider()
{
    ProviderStore providers;
    providers.add(groqWithKey());
    return waitForKeys(providers);
}

// The conversations are not listed by age: the packing list (0.2 hours) is newer than the CSV
// question before it (0.5 hours), and the last one is 50 hours old and has no messages.
// seedOrganized() finds two of them by how their titles begin, so renaming "Packing…" or
// "Explain…" would make it file or pin nothing, without an error.
int seed()
{
    ProviderStore providers;
    const Provider groq = groqWithKey();
    // Only the first provider is given a key here; this one stays as the preset at index 2 has it,
    // apart from its id.
    Provider anthropic = Provider::presets().at(2);
    anthropic.id = QUuid::createUuid();
    providers.add(groq);
    providers.add(anthropic);

    const QString model = groq.model;
    ConversationStore conversations;
    // The first reply gathers many kinds of Markdown in one place: three heading levels, two
    // fenced languages, both list types, a quote and a table. The table's last row has two cells
    // under three headers, so a row that is too short gets drawn too.
    conversations.merge({
        conversation(
            QStringLiteral("Sum a CSV column in Python and Rust"), 0.5,
            {said(ChatRole::user, QStringLiteral("How do I sum a column of a CSV file? Show **Python** and Rust.")),
             answered(
                 model,
                 QStringLiteral("# Summing a CSV column\n\n"
                                "Both languages read the file row by row; the `csv` readers handle quoting for you.\n\n"
                                "## Python\n\n"
                                "```python\nimport csv\n\ndef total(path, column):\n"
                                "    with open(path, newline=\"\") as f:\n"
                                "        return sum(float(row[column]) for row in csv.DictReader(f))\n```\n\n"
                                "## Rust\n\n"
                                "```rust\nfn total(path: &str) -> Result<f64, Box<dyn Error>> {\n"
                                "    let mut sum = 0.0;\n    for record in csv::Reader::from_path(path)?.records() {\n"
                                "        sum += record?[1].parse::<f64>()?;\n    }\n    Ok(sum)\n}\n```\n\n"
                                "### Things to check\n\n"
                                "1. The file has a header row.\n2. Empty cells are skipped or counted as zero.\n\n"
                                "- Python: no extra package\n- Rust: add the `csv` crate\n\n"
                                "> Very large files are better read in chunks.\n\n"
                                "| Language | Library | Speed |\n|---|---|---|\n| Python | csv | good |\n"
                                "| Rust | csv crate | fast |\n| Go | encoding/csv |\n"),
                 TokenUsage {24, 312, 336})}),
        conversation(
            QStringLiteral("Packing list for a week in Lisbon"), 0.2,
            {said(ChatRole::user, QStringLiteral("What should I pack for a week in Lisbon in May?")),
             answered(model, QStringLiteral("Light layers, a rain jacket and comfortable shoes for the hills."),
                      TokenUsage {18, 26, 44}),
             said(ChatRole::user, QStringLiteral("Will I need a sweater in the evenings?")),
             answered(model,
                      QStringLiteral("A light one, yes: May evenings by the river drop to about 15 °C, and the wind "
                                     "off the Atlantic makes them feel cooler."),
                      TokenUsage {52, 31, 83}),
             said(ChatRole::user, QStringLiteral("And one thing people forget?")),
             answered(model,
                      QStringLiteral("A refillable water bottle: the tap water is good, and the *miradouros* are a "
                                     "climb."),
                      TokenUsage {90, 22, 112})}),
        conversation(QStringLiteral("Explain the borrow checker"), 26,
                     {said(ChatRole::user, QStringLiteral("Explain the borrow checker in two sentences.")),
                      said(ChatRole::assistant, QStringLiteral("It makes sure references never outlive their data."),
                           TokenUsage {15, 20, {}})}),
        conversation(QStringLiteral("New Chat"), 50, {}),
    });
    return waitForKeys(providers);
}

// seed, then organised: one conversation pinned, two folders (one collapsed), one filed.
int seedOrganized()
{
    // seed() works with stores of its own, which are gone when it returns; the ones below are
    // opened afterwards. If it fails, its status is passed on and nothing is organised.
    if (const int status = seed(); status != 0)
        return status;
    ConversationStore conversations;
    FolderStore folders;
    folders.setChats(&conversations);
    // create() returns the new folder's id as text, which is what filing a conversation and
    // collapsing a folder take below.
    const QString travel = folders.create(QStringLiteral("Travel"));
    const QString archive = folders.create(QStringLiteral("Archive"));
    folders.setCollapsed(archive, true);
    // Conversations are recognised by the start of their titles. "Packing list for a week in
    // Lisbon" goes into Travel and "Explain the borrow checker" is pinned; Archive gets none, so
    // the collapsed folder stays empty.
    for (const ConversationSummary &summary : conversations.summaries()) {
        // Filing takes the conversation's id in its text form, while pinning below takes the id
        // itself.
        if (summary.title.startsWith(QStringLiteral("Packing")))
            conversations.setFolderText(JsonRead::uuidString(summary.id), travel);
        if (summary.title.startsWith(QStringLiteral("Explain")))
            conversations.setPinned(summary.id, true);
    }
    conversations.flush();
    return 0;
}

// A server on this computer without a key (at baseURL), with a header and prices, selected;
// one conversation whose replies came from two models, one of them priced.
int seedLocal(const QString &baseURL)
{
    ProviderStore providers;
    Provider local = Provider::presets().at(4);
    local.id = QUuid::createUuid();
    local.baseURL = baseURL;
    local.model = QStringLiteral("llama3.2");
    local.cachedModels = {QStringLiteral("llama3.2"), QStringLiteral("qwen2.5-coder")};
    local.headers = {{QStringLiteral("X-Title"), QStringLiteral("Orvane")}};
    // Both models that reply below have an entry, each with its own pair of prices, so the two
    // replies are not priced alike. The names must match those given to answered() exactly for a
    // price to be found by model.
    local.prices = {{QStringLiteral("llama3.2"), {0.15, 0.6}}, {QStringLiteral("qwen2.5-coder"), {0.3, 1.2}}};
    Provider openai = Provider::presets().at(1);
    openai.id = QUuid::createUuid();
    openai.apiKey = QStringLiteral("sk-screenshot-key-0123456789");
    providers.add(local);
    providers.add(openai);

    ConversationStore conversations;
    // Each reply names a different model, although only the first is the provider's current one.
    // The totals are the sums of the two figures before them: 1250 + 3100 = 4350 and 4480 + 5210 =
    // 9690.
    conversations.merge({conversation(
        QStringLiteral("Reverse a string"), 0.2,
        {said(ChatRole::user, QStringLiteral("How do I reverse a string in Python?")),
         answered(QStringLiteral("llama3.2"), QStringLiteral("Slice it with a step of -1: `text[::-1]`."),
                  TokenUsage {1250, 3100, 4350}),
         said(ChatRole::user, QStringLiteral("And keep combining accents with their letters?")),
         answered(QStringLiteral("qwen2.5-coder"),
                  QStringLiteral("Split it into grapheme clusters first, for example with the `regex` package's "
                                 "`\\X`, then reverse the list and join it."),
                  TokenUsage {4480, 5210, 9690})})});
    return waitForKeys(providers);
}

// One conversation whose first reply thought before it answered, newest of all.
int seedThinking()
{
    // This is the one usage in the fixture with a fourth figure; the first three still add up, 21
    // + 148 = 169.
    ChatMessage reply
        = said(ChatRole::assistant, QStringLiteral("**2 + 2 = 4.** Adding two pairs gives four items in all."),
               TokenUsage {21, 148, 169, 112});
    // The thought goes into a field of its own and not into the message text, so it can be shown
    // apart from the answer.
    reply.reasoning = QStringLiteral("Simple arithmetic: two plus two. Count it out to be sure: 1, 2, then 3, 4.");
    reply.thinkingSeconds = 12;
    // No provider is added here, so there are no keys to wait for and no event loop is run. At 36
    // seconds old, the conversation is also newer than the newest one from seed(), which is 12
    // minutes old.
    ConversationStore conversations;
    conversations.merge({conversation(QStringLiteral("A reasoning model at work"), 0.01,
                                      {said(ChatRole::user, QStringLiteral("What is 2 + 2?")), reply})});
    return 0;
}

// A picture to attach: a small bar chart.
QImage chart(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 247));
    QPainter painter(&image);
    // The reply in seedAttachments() describes these values: five bars, a dip in the third (52)
    // and the highest in the fourth (80). Change the two together.
    const QList<int> bars {40, 65, 52, 80, 71};
    // Dividing by one more than the number of bars leaves half a step free at each side. At 900
    // pixels wide the step is 150, so the first bar starts at 75 + 10 = 85 and is 130 wide, and
    // the last ends at 815.
    const int step = size.width() / (int(bars.size()) + 1);
    for (int i = 0; i < bars.size(); ++i) {
        // A bar's value is a percentage of the height left after 20 pixels at the top and at the
        // bottom. In a picture 560 high, 80 gives 80 * 520 / 100 = 416, which reaches from 124
        // down to the base line at 540.
        const int height = bars.at(i) * (size.height() - 40) / 100;
        painter.fillRect(step / 2 + i * step + 10, size.height() - 20 - height, step - 20, height,
                         QColor(61, 111, 214).lighter(100 + 12 * i));
    }
    // The axis is drawn after the bars so that it lies over their feet.
    painter.setPen(QPen(QColor(80, 80, 80), 2));
    painter.drawLine(10, size.height() - 20, size.width() - 10, size.height() - 20);
    return image;
}

// The buffer uses `bytes` as its storage, so the array fills while save() writes the PNG. Callers
// should encode once and keep the result, since a digest and a size taken from it have to describe
// the very bytes that are stored.
QByteArray encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A conversation whose question came with a picture and a notes file.
int seedAttachments()
{
    ProviderStore providers;
    Provider local = Provider::presets().at(4);
    local.id = QUuid::createUuid();
    local.baseURL = QStringLiteral("http://127.0.0.1:9/v1");
    local.model = QStringLiteral("llava");
    providers.add(local);
    ConversationStore conversations;
    // The attachment store is placed from the history's own path, so the files land next to the
    // conversations that refer to them.
    const AttachmentStore files = AttachmentStore::besideHistory(conversations.filePath());
    const QByteArray picture = encoded(chart({900, 560}));
    const QByteArray notes("# Quarterly notes\n\nSales rose in every region but the north.\n");
    // The files are stored before the conversation that names them is merged, so a failure ends
    // here without leaving a message that points at missing content. A result from put() that
    // tests true counts as a failure.
    for (const QByteArray &bytes : {picture, notes}) {
        if (files.put(AttachmentStore::digestOf(bytes), bytes))
            return 1;
    }
    ChatMessage question = said(ChatRole::user, QStringLiteral("What does this chart show, given my notes?"));
    // The message holds only a name, a type, a digest and a size, never the content. The digest is
    // the link to the stored file, so it must be taken from the same bytes that went to put()
    // above.
    question.attachments = {
        {QUuid::createUuid(), QStringLiteral("sales-chart.png"), QStringLiteral("image/png"),
         AttachmentStore::digestOf(picture), picture.size()},
        {QUuid::createUuid(), QStringLiteral("notes.md"), QStringLiteral("text/markdown"),
         AttachmentStore::digestOf(notes), notes.size()},
    };
    conversations.merge(
        {conversation(QStringLiteral("Quarterly chart"), 0.01,
                      {question,
                       said(ChatRole::assistant,
                            QStringLiteral("Five quarters of sales, rising overall with a dip in the third; the "
                                           "fourth is the highest, which fits your note that every region but the "
                                           "north grew."),
                            TokenUsage {1240, 52, 1292})})});
    conversations.flush();
    return waitForKeys(providers);
}

// Keeps a picture on the clipboard until it is ended, for a paste into the window.
int holdClipboardImage()
{
    // On X11 the program that set the clipboard hands out its content on request, so the picture
    // can be pasted only while this process is alive and its event loop runs.
    QGuiApplication::clipboard()->setImage(chart({640, 400}));
    // Tells the calling script that the picture is in place. The flush is needed because output to
    // a pipe is buffered in blocks, and the script would otherwise wait for a line that has not
    // left yet.
    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}

// Works on the history already in the current home. The store is flushed first, because the
// snapshots below are given the path of its file and not the store itself.
int history()
{
    ConversationStore store;
    store.flush();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each round hands HistorySnapshots a clock set back by that many days, so a snapshot taken
    // now is dated in the past. They are taken from the oldest to the newest, as they would have
    // come about in use.
    for (int daysAgo : {9, 3, 2, 1}) {
        HistorySnapshots earlier(store.filePath(), [&] { return now.addDays(-daysAgo); });
        // The one from two days ago is marked as made before an import and the other three as
        // daily, so both kinds appear. Here too, a result that tests true means failure.
        if (earlier.take(daysAgo == 2 ? HistorySnapshots::Kind::beforeImport : HistorySnapshots::Kind::daily))
            return 1;
    }
    const QString documents = QDir::homePath() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    // Large enough for the import's progress to be seen.
    QByteArray exported = "[";
    // Builds a JSON array of 150,000 conversations with one message each. The creation times are
    // one second apart: c0 has 1600000000 and c149999 has 1600149999. The comma goes before every
    // entry but the first, since JSON allows none after the last.
    for (int i = 0; i < 150000; ++i) {
        if (i > 0)
            exported += ',';
        exported += QStringLiteral(R"({"id":"c%1","title":"Chat %1","create_time":%2,"update_time":%2,)"
                                   R"("current_node":"n","mapping":{"n":{"children":[],"message":{"id":"m%1",)"
                                   R"("author":{"role":"user"},"content":{"content_type":"text","parts":)"
                                   R"(["A question asked long ago, number %1."]}}}}})")
                        .arg(i)
                        .arg(1600000000 + i)
                        .toUtf8();
    }
    exported += ']';
    QFile file(documents + QStringLiteral("/conversations.json"));
    // Comparing the count with the full size makes a short write fail as well, not only an error.
    if (!file.open(QIODevice::WriteOnly) || file.write(exported) != exported.size())
        return 1;
    // The archive takes the conversations the store found at the start, so it holds something
    // worth restoring only if a seed command ran before.
    const ConfigPayload payload {1, {}, store.conversations()};
    return ConfigArchive::writeFile(documents + QStringLiteral("/orvane-config.json"), payload, QStringLiteral("shots"))
                .kind
            == ConfigArchive::Outcome::Kind::done
        ? 0
        : 1;
}

// Needs an image that is not null and has 32 bits a pixel, since the lines are read as QRgb;
// settled() sees to both. It stops at the first pixel that differs, so only a picture of one
// colour is scanned to the end.
bool flat(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

// The window's picture once it has stayed the same for `quietMs` and is drawn (not one flat
// colour), or the last one taken when `timeoutMs` passed first (a running animation); null when the
// window is not there. Polled, since another program's frames give no signal to wait on.
QImage settled(const QString &window, int quietMs, int timeoutMs)
{
    bool ok = false;
    // Base 0 takes the number's form from its prefix, so both hexadecimal ids with 0x and plain
    // decimal ones work. Text that is not a number clears `ok` and ends in a null image.
    const WId id = window.toULongLong(&ok, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen)
        return {};
    QElapsedTimer clock;
    clock.start();
    QImage last;
    qint64 sameSince = 0;
    for (;;) {
        // One fixed format lets flat() read the pixels as QRgb and keeps the comparison with the
        // previous picture to what is visible.
        const QImage now = screen->grabWindow(id).toImage().convertToFormat(QImage::Format_RGB32);
        if (now.isNull())
            return {};
        // The first picture always differs from the null `last`, so the quiet time starts with it,
        // and any later change starts it again. With 400 ms of quiet and a poll every 100 ms, a
        // still window is accepted at about the fifth picture. One that is still but of a single
        // colour is polled on until the time runs out.
        if (now != last) {
            last = now;
            sameSince = clock.elapsed();
        } else if (clock.elapsed() - sameSince >= quietMs && !flat(now)) {
            return now;
        }
        // Checked after the picture is taken and judged, so even a timeout of 0 gives one. What is
        // returned here may still be changing or be all one colour.
        if (clock.elapsed() >= timeoutMs)
            return now;
        QThread::msleep(100);
    }
}

// The program's name and the command come first in `args`, so the window is at 2 and the optional
// times at 3 and 4. The status is 1 only when there is no picture of the window; running into the
// timeout still gives 0. A time that is not a number is read as 0.
int settle(const QStringList &args)
{
    const int quietMs = args.size() > 3 ? args.at(3).toInt() : 400;
    const int timeoutMs = args.size() > 4 ? args.at(4).toInt() : 8000;
    return settled(args.at(2), quietMs, timeoutMs).isNull() ? 1 : 0;
}

// The file name takes position 3, which moves both times one place further than in settle(). A
// null picture is never passed to save(), so a missing window leaves an existing file as it was.
int grab(const QStringList &args)
{
    const int quietMs = args.size() > 4 ? args.at(4).toInt() : 400;
    const int timeoutMs = args.size() > 5 ? args.at(5).toInt() : 8000;
    const QImage shot = settled(args.at(2), quietMs, timeoutMs);
    return !shot.isNull() && shot.save(args.at(3), "PNG") ? 0 : 1;
}

// The start of an answer, cut off mid-sentence as it streams.
const char *const streamedPart = R"MD(## Reading a file line by line

Open it in a `with` block, so it is closed for you even when something fails, and iterate over it:

```python
with open("notes.txt", encoding="utf-8") as notes:
    for line in notes:
        print(line.rstrip())
```

Each `line` keeps its line break, which is why the example strips it. A few things to keep in mind:

- The file is read lazily, one line at a time, so a large one )MD";

// A provider on a server of this process, selected, with one short exchange; the server answers
// every chat with the role chunk and, unless silent, the start of the answer word by word, then
// keeps the stream open.
int serveStreaming(bool silent)
{
    ProviderServer server;
    // The role chunk and the blank line after it.
    QList<QByteArray> lines = WireLines::openAI({}).mid(0, 2);
    if (!silent) {
        // Each match is a word together with the white space after it, so the pieces joined again
        // give the exact text, line breaks and code indentation included. "## Reading a file" is
        // cut into "## ", "Reading ", "a " and "file".
        static const QRegularExpression word(QStringLiteral("\\S+\\s*"));
        // Every delta is followed by an empty line, which is what ends an event in a server-sent
        // stream.
        for (auto it = word.globalMatch(QString::fromUtf8(streamedPart)); it.hasNext();)
            lines << WireLines::openAIDelta(it.next().captured()) << QByteArray();
    }
    // Counts the blank lines too: with --silent there are two lines and this is 1, and with n
    // words it is 2n + 1. It must be taken after the last line is added.
    const qsizetype lastPiece = lines.size() - 1;
    server.setChatReply(ProviderWire::openAI, ServerReply::sse(lines).withDelay(5).thenHang());
    // The same two models are put in the provider's cached list below, so fetching the list from
    // the server changes nothing; keep the two in step.
    server.setModelsReply(ServerReply::models({QStringLiteral("qwen2.5-coder"), QStringLiteral("llama3.2")}));
    QObject::connect(&server, &ProviderServer::pieceWritten, [lastPiece](qsizetype index) {
        if (index == lastPiece) {
            std::puts("streamed");
            std::fflush(stdout);
        }
    });
    {
        // This block ends the life of both stores before the base URL is printed, so whoever waits
        // for that line can start the program on the same home without this process still holding
        // them open.
        ProviderStore providers;
        Provider local = server.provider(ProviderWire::openAI, {});
        local.name = QStringLiteral("Workstation");
        local.noKey = true;
        local.model = QStringLiteral("qwen2.5-coder");
        local.cachedModels = {QStringLiteral("qwen2.5-coder"), QStringLiteral("llama3.2")};
        providers.add(local);
        providers.setSelectedID(local.id);
        ConversationStore conversations;
        conversations.merge({conversation(
            QStringLiteral("Files in Python"), 0.05,
            {said(ChatRole::user, QStringLiteral("Which mode opens a file for appending?")),
             answered(local.model, QStringLiteral("`\"a\"`: writes go to the end, and the file is made if missing."),
                      TokenUsage {22, 17, 39})})});
        conversations.flush();
        if (waitForKeys(providers) != 0)
            return 1;
    }
    // Printed only after the seeding has succeeded, so the line also tells the reader that the
    // home is ready. It is flushed because the output is normally read through a pipe.
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, qApp, [] {
        char buffer[256];
        // Input is read and thrown away, because data left unread would make the notifier fire
        // again and again. A result of 0 means the other end was closed and a negative one an
        // error; both end the loop.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

// Only the newest of the three conversations has messages, and its reply has neither a model nor
// usage figures; the other two are empty.
int seedStopped()
{
    ProviderStore providers;
    Provider stopped = Provider::presets().at(4);
    stopped.id = QUuid::createUuid();
    stopped.baseURL = QStringLiteral("http://127.0.0.1:9/v1");
    stopped.model = QStringLiteral("llama3.2");
    providers.add(stopped);
    ConversationStore conversations;
    conversations.merge({conversation(QStringLiteral("Plan a weekend in Porto"), 0.5,
                                      {said(ChatRole::user, QStringLiteral("What should I see in Porto?")),
                                       said(ChatRole::assistant,
                                            QStringLiteral("The **Ribeira**, the Livraria Lello "
                                                           "and a port cellar in Gaia."))}),
                         conversation(QStringLiteral("Old draft"), 2, {}),
                         conversation(QStringLiteral("Explain the borrow checker"), 30, {})});
    return waitForKeys(providers);
}
} // namespace

int main(int argc, char *argv[])
{
    // The seeding needs no window, but the clipboard, the screen grabs and the pixmaps need a
    // QGuiApplication, so every command runs under one.
    QGuiApplication app(argc, argv);
    // Set before any store is opened, since Qt derives its standard data and settings paths from
    // these two names.
    QGuiApplication::setOrganizationName(QStringLiteral("Orvane"));
    QGuiApplication::setApplicationName(QStringLiteral("Orvane"));
    const QStringList args = app.arguments();
    // The program's name counts as the first argument, so a command without operands has a size of
    // 2. The sizes are part of each test: a missing or extra argument matches nothing and ends at
    // the usage text.
    if (args.size() == 2 && args.at(1) == QLatin1String("seed"))
        return seed();
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-organized"))
        return seedOrganized();
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-long"))
        return seedLong();
    if (args.size() == 3 && args.at(1) == QLatin1String("seed-local"))
        return seedLocal(args.at(2));
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-thinking"))
        return seedThinking();
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-stopped"))
        return seedStopped();
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-attachments"))
        return seedAttachments();
    if (args.size() == 2 && args.at(1) == QLatin1String("hold-clipboard-image"))
        return holdClipboardImage();
    if (args.size() == 2 && args.at(1) == QLatin1String("history"))
        return history();
    if (args.size() == 2 && args.at(1) == QLatin1String("seed-provider"))
        return seedProvider();
    // value() gives an empty string when there is no third argument, where at() would be out of
    // range.
    if (args.size() >= 2 && args.size() <= 3 && args.at(1) == QLatin1String("serve-streaming"))
        return serveStreaming(args.value(2) == QLatin1String("--silent"));
    // The lower limits here and for grab guarantee the positions that both functions read without
    // checking; the upper ones leave room for the two optional times.
    if (args.size() >= 3 && args.size() <= 5 && args.at(1) == QLatin1String("settle"))
        return settle(args);
    if (args.size() >= 4 && args.size() <= 6 && args.at(1) == QLatin1String("grab"))
        return grab(args);
    // Goes to stderr, so a script reading stdout for "ready" or a URL never takes it for one.
    // Status 2 sets a wrong call apart from the 1 of a command that ran and failed.
    std::fputs("usage: orvane-ui-fixture seed | seed-long | seed-provider | seed-thinking | seed-stopped | "
               "seed-attachments | hold-clipboard-image | seed-local BASE-URL | history | "
               "serve-streaming [--silent] | settle WINDOW-ID [QUIET-MS [TIMEOUT-MS]] | "
               "grab WINDOW-ID FILE.png [QUIET-MS [TIMEOUT-MS]]\n",
               stderr);
    return 2;
}
