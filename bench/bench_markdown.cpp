// Figures for the Markdown renderer: streaming a long reply (full against incremental parsing and
// the block model's whole step), full-parse throughput beside md4c, and highlighting per profile.
#include "markdown/codehighlightstream.h"
#include "markdown/coderichtext.h"
#include "markdown/inlinerenderer.h"
#include "markdown/markdownblockmodel.h"
#include "markdown/markdownstreamparser.h"
#include "markdown/markdowntext.h"
#include "markdown/syntaxhighlighter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <functional>

#ifdef ORVANE_HAVE_MD4C
#include <md4c.h>
#endif

namespace {

// Generates Markdown from fixed seeds, runs the project's parsers and highlighters over it under a
// wall-clock timer, and prints the figures. The streaming parts hand each consumer ever longer
// prefixes of one text and keep a time per step, in step order, so that growing cost shows up
// between the first and last tenth. The throughput parts repeat the same work on a whole text and
// keep the fastest run. These code lines fill the fenced blocks of the generated replies and also
// make up the whole input of the highlighting part.
const QStringList codeLines = {
    "func total(_ items: [Int]) -> Int {",
    "    let sum = items.reduce(0, +) // running sum",
    "    return sum * 2 + 0x1F",
    "}",
    "let greeting = \"hello, \\\"world\\\"\"",
    "/* block",
    "   comment */ var count = 3.14",
    "for i in 0..<10 { print(i) }",
};

// Gives 1 to 4 lines of 6 to 17 words each, since bounded() excludes its upper limit. The
// generator comes by reference, so successive calls continue one sequence instead of repeating a
// paragraph. The text ends with one newline; the caller adds the second that closes the paragraph.
QString paragraph(QRandomGenerator &random)
{
    static const QStringList words = {"the",     "**model**", "streams",
                                      "a",       "*reply*",   "with",
                                      "`code`",  "and",       "[links](https://example.org/a)",
                                      "~~old~~", "text",      "while",
                                      "it",      "grows",     "snake_case",
                                      "1.5"};
    QString out;
    const int lines = 1 + random.bounded(4);
    for (int l = 0; l < lines; ++l) {
        const int count = 6 + random.bounded(12);
        for (int w = 0; w < count; ++w)
            out += words.at(random.bounded(words.size())) + u' ';
        out += u'\n';
    }
    return out;
}

// A reply of about `size` characters mixing every block kind, with code blocks and tables.
QString document(qsizetype size, quint32 seed)
{
    // The empty entry produces a fence with no language after it.
    static const QStringList languages = {"swift", "python", "js", "go", "rust", "bash", "json", "cpp", ""};
    // A given seed gives the same text on each run, so figures from different runs compare the
    // same input.
    QRandomGenerator random(seed);
    QString out;
    while (out.size() < size) {
        // Eight equally likely draws: paragraphs and code blocks own two each, so each makes up
        // about a quarter of the blocks, and the other kinds an eighth each. Draw 7 falls to the
        // default, the table.
        switch (random.bounded(8)) {
        case 0:
            out += QStringLiteral("## Section %1\n\n").arg(random.bounded(100));
            break;
        case 1:
        case 2:
            out += paragraph(random) + u'\n';
            break;
        case 3:
            for (int i = 0; i < 4; ++i)
                out += QStringLiteral("- item with *emphasis* %1\n").arg(i);
            // The numbered items follow the bullets with no blank line, so a parser has to notice
            // the change of list kind by the marker alone. One arg() call fills both places: 2
            // gives "2. step `2`".
            for (int i = 1; i < 4; ++i)
                out += QStringLiteral("%1. step `%1`\n").arg(i);
            out += u'\n';
            break;
        case 4:
            out += QStringLiteral("> a quoted **line**\n> and another\n\n");
            break;
        case 5:
        case 6: {
            out += QStringLiteral("```") + languages.at(random.bounded(languages.size())) + u'\n';
            const int lines = 10 + random.bounded(30);
            for (int i = 0; i < lines; ++i)
                out += codeLines.at(random.bounded(codeLines.size())) + u'\n';
            out += QStringLiteral("```\n\n");
            break;
        }
        default: {
            out += QStringLiteral("| name | value | note |\n|---|:---:|---|\n");
            const int rows = 3 + random.bounded(8);
            for (int i = 0; i < rows; ++i)
                out += QStringLiteral("| row %1 | **%2** | `x` |\n").arg(i).arg(random.bounded(1000));
            out += u'\n';
        }
        }
    }
    // Whole blocks are appended until the size is reached, so the text usually overshoots. Cutting
    // it gives exactly `size` characters but can end inside a block, for example in a fence that
    // is never closed.
    out.truncate(size);
    return out;
}

// Summary of one series of step times, all in milliseconds.
struct Figures
{
    double median = 0;
    double worst = 0;
    double total = 0;
    double earlyMedian = 0; // the first tenth of the steps
    double lateMedian = 0; // the last tenth: equal to the early one when the cost does not grow
};

// Takes a copy because it sorts, and summarise() still needs the caller's list in step order. The
// list must not be empty. With an even count it returns the upper of the two middle values: index
// 2 of 4.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// Expects at least one time, in the order the steps ran; sorted input would turn the early and
// late medians into the fastest and slowest tenths.
Figures summarise(const QList<double> &times)
{
    Figures f;
    f.median = median(times);
    f.worst = *std::max_element(times.cbegin(), times.cend());
    for (double t : times)
        f.total += t;
    // 2,000 steps give tenths of 200. Below ten steps the division gives 0, so the floor of 1
    // keeps median() from getting an empty list.
    const qsizetype tenth = std::max<qsizetype>(times.size() / 10, 1);
    f.earlyMedian = median(times.first(tenth));
    f.lateMedian = median(times.last(tenth));
    return f;
}

// Runs the work once, before returning, so callers can capture locals by reference. The time
// includes destroying whatever temporaries the work creates.
double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void printStep(const char *name, const Figures &f)
{
    std::printf("  %-38s median %7.3f ms  worst %7.3f ms  total %8.1f ms  (median first/last tenth %.3f/%.3f)\n", name,
                f.median, f.worst, f.total, f.earlyMedian, f.lateMedian);
}

void streaming()
{
    // 100,000 characters make exactly 2,000 steps of 50, so the last step covers the whole reply.
    const QString reply = document(100000, 7);
    std::printf("Streaming a %lld-character reply in 50-character steps (%lld steps)\n", qlonglong(reply.size()),
                qlonglong(reply.size() / 50));
    QList<double> full, incremental, modelSteps;
    // The parser and the model live through the whole loop, unlike the full parse, which starts
    // from nothing at each step. Both still receive the entire prefix, not just the 50 new
    // characters.
    MarkdownStreamParser stream;
    MarkdownBlockModel model;
    model.setText(QString());
    QHash<int, QString> shownCode; // what each code block's view holds until its next update
    for (qsizetype n = 50; n <= reply.size(); n += 50) {
        // The prefix is built outside the timed lambdas, so copying it counts against none of the
        // three.
        const QString text = reply.left(n);
        full.append(elapsedMs([&] { MarkdownText::parse(text); }));
        incremental.append(elapsedMs([&] { stream.update(text); }));
        // What a view pays: the update plus the rich text of every row it is told changed (for code,
        // the highlighted role coloured for one appearance, as the code block's glue does).
        modelSteps.append(elapsedMs([&] {
            QList<int> changed;
            // Connected only around setText(): the slot writes to a list that is local to this
            // step, so the connection must be gone before the next one.
            auto connection = QObject::connect(&model, &QAbstractItemModel::dataChanged,
                                               [&](const QModelIndex &from) { changed.append(from.row()); });
            const int before = model.rowCount();
            model.setText(text);
            QObject::disconnect(connection);
            // New rows are announced as insertions, not through dataChanged, so they are added
            // here by count. Growing from 3 rows to 5 adds rows 3 and 4; if the count did not
            // grow, nothing is added.
            for (int row = before; row < model.rowCount(); ++row)
                changed.append(row);
            for (int row : changed) {
                model.data(model.index(row), MarkdownBlockModel::RichTextRole);
                const QVariant code = model.data(model.index(row), MarkdownBlockModel::HighlightedRole);
                // Rows without highlighted code are skipped. Inserting replaces the row's earlier
                // rich text, so releasing the old string is part of the step's time.
                if (code.isValid())
                    shownCode.insert(row, CodeRichText::toRichText(code.value<HighlightedCode>(), false));
                model.data(model.index(row), MarkdownBlockModel::CellsRole);
            }
        }));
    }
    printStep("full parse per step", summarise(full));
    printStep("incremental parse per step", summarise(incremental));
    printStep("block model step (parse + rich text)", summarise(modelSteps));
}

// The minimum is used because other activity on the machine can only lengthen a run. The starting
// value is larger than any real time, so the first run replaces it.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, elapsedMs(work));
    return best;
}

void throughput()
{
    const QString text = document(1 << 20, 11);
    // md4c reads UTF-8 while the project's parser reads a QString. Converting beforehand keeps the
    // conversion out of md4c's time.
    const QByteArray utf8 = text.toUtf8();
    const double megabytes = utf8.size() / 1e6;
    std::printf("\nFull parse of a %.2f MB document (best of 5)\n", megabytes);
    const double blocksMs = bestOf(5, [&] { MarkdownText::parse(text); });
    // Megabytes per millisecond times 1,000 is MB/s: 1.05 MB in 10 ms is 105 MB/s.
    std::printf("  block parser                        %8.1f ms  %7.1f MB/s\n", blocksMs, megabytes / blocksMs * 1e3);
    // Parses again inside the timed work, so this figure is block parsing and inline rendering
    // together. Code and table blocks are parsed but not rendered.
    const double inlineMs = bestOf(5, [&] {
        for (const MarkdownBlock &block : MarkdownText::parse(text)) {
            if (block.kind != MarkdownBlock::Kind::code && block.kind != MarkdownBlock::Kind::table)
                InlineRenderer::toRichText(block.text);
        }
    });
    std::printf("  block parser + inline rich text     %8.1f ms  %7.1f MB/s\n", inlineMs, megabytes / inlineMs * 1e3);
#ifdef ORVANE_HAVE_MD4C
    MD_PARSER parser {};
    // Tables and strikethrough are extensions that md4c leaves off by default, and the generated
    // text contains both.
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH;
    // md4c calls all five callbacks without checking for null, and a non-zero result would stop
    // the parse, so each one does nothing and returns 0.
    parser.enter_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void *, void *) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void *, void *) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR *, MD_SIZE, void *) { return 0; };
    const double md4cMs = bestOf(5, [&] { md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, nullptr); });
    std::printf("  md4c (blocks and inlines, no output) %7.1f ms  %7.1f MB/s\n", md4cMs, megabytes / md4cMs * 1e3);
    // Time of md4c over time of ours, so a value above 1 means ours is faster: 20 ms against 10 ms
    // prints 2.00.
    std::printf("  ratio block parser / md4c: %.2f; with inline rich text / md4c: %.2f (throughput)\n",
                md4cMs / blocksMs, md4cMs / inlineMs);
#else
    std::printf("  md4c not found at configure time: no comparison\n");
#endif
}

void highlighting()
{
    QString code;
    // The 8 lines repeat 250 times. The two-line comment opens and closes within each repeat.
    for (int i = 0; i < 2000; ++i)
        code += codeLines.at(i % codeLines.size()) + u'\n';
    std::printf("\nHighlighting a 2,000-line code block (%lld characters, best of 5, no memo)\n",
                qlonglong(code.size()));
    const QList<std::optional<QString>> profiles
        = {"swift", "python", "javascript", "go", "rust", "bash", "json", "java", std::nullopt};
    for (const std::optional<QString> &language : profiles) {
        // Five runs get identical input, so with a memo the best of them would time a lookup
        // instead of highlighting.
        const double ms = bestOf(5, [&] { SyntaxHighlighter::highlightedUncached(code, language); });
        std::printf("  %-12s %8.2f ms\n", qPrintable(language.value_or(QStringLiteral("(none)"))), ms);
    }

    std::printf("\nThe same block streamed in 50-character steps (%lld steps), swift\n", qlonglong(code.size() / 50));
    QList<double> full, streamed;
    CodeHighlightStream stream;
    const std::optional<QString> swift = QStringLiteral("swift");
    // 250 equal repeats make the length a multiple of 50, so the last step reaches the end of the
    // code.
    for (qsizetype n = 50; n <= code.size(); n += 50) {
        const QString prefix = code.left(n);
        full.append(elapsedMs([&] { SyntaxHighlighter::highlightedUncached(prefix, swift); }));
        streamed.append(elapsedMs([&] { stream.update(prefix, swift); }));
    }
    printStep("full highlighting per step", summarise(full));
    printStep("streaming highlighter per step", summarise(streamed));
}

} // namespace

// Each part builds its own input and they run one after another, so they can be reordered or left
// out freely.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    streaming();
    throughput();
    highlighting();
    return 0;
}
