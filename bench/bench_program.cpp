// Whole-program figures for the real window program (orvane-probe: orvane's own shell with the
// probe on its main window), offscreen: start-up to the first frame and resident memory, with an
// empty profile and with histories of 1,000, 5,000 and 10,000 conversations, memory with the
// largest conversation open, and the time from pressing Return to the first reply text drawn
// against the local demo provider (empty profile and 10,000 conversations), beside curl -N on
// the same endpoint. Run it through
// bench/program_figures.sh, which gives it a private Secret Service for the demo provider's key.
#include "largehistory.h"
#include "model/conversationstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int runs = 5;
const QString appPath = QStringLiteral(ORVANE_BINARY_DIR "/bench/probe/orvane-probe");
const QString demoPath = QStringLiteral(ORVANE_BINARY_DIR "/tests/support/demo/orvane-demo-provider");

// A throwaway home for one scenario.
struct Profile
{
    QTemporaryDir dir;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"data", "config", "cache", "runtime"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.path() + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.path() + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    QString conversationsPath() const { return dir.path() + QStringLiteral("/data/Orvane/conversations.json"); }

    void writeHistory(const Conversations &conversations) const
    {
        ConversationStore store(conversationsPath());
        store.merge(conversations);
    }
};

// Runs the program once and returns its probe figures by name.
QHash<QString, double> runProgram(const QProcessEnvironment &env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(appPath, {});
    program.waitForFinished(60000);
    QHash<QString, double> figures;
    static const QRegularExpression line(QStringLiteral("^probe (\\S+) ([0-9.]+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(program.readAllStandardError())); it.hasNext();) {
        const auto match = it.next();
        figures.insert(match.captured(1), match.captured(2).toDouble());
    }
    return figures;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Each figure over several runs.
QHash<QString, QList<double>> measureAll(const QProcessEnvironment &env)
{
    QHash<QString, QList<double>> all;
    for (int i = 0; i < runs; ++i) {
        const auto figures = runProgram(env);
        for (auto it = figures.begin(); it != figures.end(); ++it)
            all[it.key()].append(it.value());
    }
    return all;
}

QString spread(QList<double> values)
{
    if (values.isEmpty())
        return QStringLiteral("-");
    std::sort(values.begin(), values.end());
    return QStringLiteral("min %1 median %2 max %3")
        .arg(values.first(), 0, 'f', 1)
        .arg(median(values), 0, 'f', 1)
        .arg(values.last(), 0, 'f', 1);
}

void startUpScenario(const char *name, const Conversations &history, int generated = 0)
{
    Profile profile;
    QProcessEnvironment env = profile.environment();
    if (!history.isEmpty())
        profile.writeHistory(history);
    if (generated > 0)
        LargeHistory::writeFile(profile.conversationsPath(), generated);
    // The history on disk before the program starts, so no write-back of it runs beside the runs.
    ::sync();
    env.insert(QStringLiteral("ORVANE_PROBE_QUIT_MS"), QStringLiteral("2000"));
    const auto figures = measureAll(env);
    std::printf("%-44s first frame %s ms   idle RSS %s MB\n", name, qPrintable(spread(figures.value("first-frame"))),
                qPrintable(spread(figures.value("rss-mb"))));
}

// Time from starting curl -N to its first line that carries reply text.
double curlFirstTextMs(const QString &baseUrl)
{
    QProcess curl;
    QElapsedTimer timer;
    timer.start();
    curl.start(QStringLiteral("curl"),
               {"-N", "-s", "-X", "POST", baseUrl + "/chat/completions", "-H", "Authorization: Bearer demo-key", "-H",
                "Content-Type: application/json", "-d",
                R"({"model":"demo-markdown","stream":true,"messages":[{"role":"user","content":"hello"}]})"});
    QByteArray seen;
    while (curl.waitForReadyRead(10000)) {
        seen += curl.readAllStandardOutput();
        if (seen.contains("\"content\":\"")
            && QRegularExpression(QStringLiteral("\"content\":\"[^\"]")).match(QString::fromUtf8(seen)).hasMatch())
            break;
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    curl.kill();
    curl.waitForFinished();
    return elapsed;
}

void latencyScenario(int historySize)
{
    Profile profile;
    const QProcessEnvironment env = profile.environment();
    if (historySize > 0)
        LargeHistory::writeFile(profile.conversationsPath(), historySize);
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.start(demoPath, {QStringLiteral("--seed-profile")});
    if (!demo.waitForReadyRead(20000)) {
        std::printf("demo provider did not start\n");
        return;
    }
    const QString baseUrl = QString::fromUtf8(demo.readLine()).trimmed();

    QProcessEnvironment sending = env;
    sending.insert(QStringLiteral("ORVANE_PROBE_SEND"), QStringLiteral("hello"));
    sending.insert(QStringLiteral("ORVANE_PROBE_QUIT_MS"), QStringLiteral("300"));
    const QList<double> oursAll = measureAll(sending).value("reply-first-frame");
    const double ours = oursAll.isEmpty() ? -1 : median(oursAll);

    QList<double> curlTimes;
    for (int i = 0; i < runs; ++i)
        curlTimes.append(curlFirstTextMs(baseUrl));
    const double theirs = median(curlTimes);
    std::printf("history of %d: Return to first reply text drawn: %s ms; curl -N to the same first text line: "
                "median %.1f ms; difference of the medians %.1f ms (replies are batched every 50 ms)\n",
                historySize, qPrintable(spread(oursAll)), theirs, ours - theirs);
    demo.closeWriteChannel();
    demo.waitForFinished(5000);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    // "startup" or "latency" runs only that part.
    const QString only = app.arguments().value(1);
    std::printf("orvane whole-program figures (offscreen, median of %d runs)\n", runs);
    if (only != QLatin1String("latency")) {
        startUpScenario("empty profile", {});
        const Conversations history = LargeHistory::make(1000, 20);
        startUpScenario("1,000 conversations x 20 messages", history);
        Conversations withLargest = history;
        withLargest.append(LargeHistory::conversation(1000, 400)); // newest, so it opens at start
        startUpScenario("same, largest conversation (400 messages) open", withLargest);
        startUpScenario("5,000 conversations x 20 messages", {}, 5000);
        startUpScenario("10,000 conversations x 20 messages", {}, 10000);
    }
    if (only != QLatin1String("startup")) {
        latencyScenario(0);
        latencyScenario(10000);
    }
    return 0;
}
