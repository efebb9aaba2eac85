/*
 * Finds conversations through the search index and prints the hits as text or one JSON array.
 * start() settles the command line first, then opens the history read-only, syncs the index with
 * its entries and only then runs the query. Both outputs keep the order find() returned and share
 * the time format of updatedText().
 */
#include "searchcommand.h"

#include "console.h"

#include "model/conversationstore.h"
#include "model/jsonread.h"
#include "search/searchindex.h"
#include "text/displaytext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>

namespace {

QString updatedText(const SearchHit &hit)
{
    return hit.updatedAt.toDateTime().toString(Qt::ISODateWithMs);
}

} // namespace

CliCommand SearchCommand::command()
{
    return {QStringLiteral("search"),
            QCoreApplication::translate("SearchCommand", "Find the conversations that mention every word of a query."),
            &start};
}

CliCommand::Result SearchCommand::start(const QStringList &arguments)
{
    const QString program = arguments.constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(command().summary);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption json(QStringLiteral("json"),
                                  QCoreApplication::translate("SearchCommand", "Print one JSON array."));
    parser.addOption(json);
    parser.addPositionalArgument(
        QStringLiteral("QUERY"),
        QCoreApplication::translate("SearchCommand", "Words to find, in any order; \"quoted words\" as a phrase."));
    if (!parser.parse(arguments))
        return Console::usageError(program, parser.errorText());
    // Handled before the query is checked, so --help works without one.
    if (Console::helpRequested(parser, help)) {
        Console::out(Console::help(parser, program + QStringLiteral(" [--json] QUERY")));
        return ExitStatus::ok;
    }
    // Separate arguments form one query: red car becomes "red car", two words in any order. The
    // shell removes its own quotes, so a phrase needs a second pair that reaches the program, as
    // in '"red car"'.
    const QString typed = parser.positionalArguments().join(u' ');
    const SearchQuery query = SearchQuery::parse(typed);
    if (query.isEmpty())
        return Console::usageError(program,
                                   QCoreApplication::translate("SearchCommand", "the query has no word to find"));

    const ConversationStore store(StoreAccess::readOnly);
    if (!store.loadProblem().isEmpty()) {
        Console::err(QCoreApplication::translate("SearchCommand", "%1: %2 cannot be used: %3\n")
                         .arg(program, store.filePath(), store.loadProblem()));
        return ExitStatus::failed;
    }
    SearchIndex index(SearchIndex::defaultPath(store.filePath()), store.filePath());
    if (index.isOpen())
        index.sync(store.model()->entries());
    // Catches both an index that did not open and one that opened but has a problem after sync().
    // Going on would search an index that may not match the history.
    if (!index.isOpen() || !index.problem().isEmpty()) {
        Console::err(QCoreApplication::translate("SearchCommand", "%1: the search index cannot be used: %2\n")
                         .arg(program, index.problem()));
        return ExitStatus::failed;
    }
    const SearchHits hits = index.find(query);
    // Without hits this prints an empty array; finding nothing is a success in both forms.
    if (parser.isSet(json)) {
        QJsonArray array;
        for (const SearchHit &hit : hits)
            array.append(QJsonObject {{QStringLiteral("id"), JsonRead::uuidString(hit.id)},
                                      {QStringLiteral("title"), hit.title},
                                      {QStringLiteral("updatedAt"), updatedText(hit)},
                                      {QStringLiteral("snippet"), hit.snippet}});
        Console::jsonLine(array);
        return ExitStatus::ok;
    }
    QString text;
    // Each hit takes two lines, with title and snippet passed through printable(), while the JSON
    // above carries them unfiltered. A single arg() call fills all four places, so a title
    // containing "%4" is not replaced by the snippet.
    for (const SearchHit &hit : hits)
        text += QStringLiteral("%1  %2  %3\n    %4\n")
                    .arg(JsonRead::uuidString(hit.id), updatedText(hit), DisplayText::printable(hit.title),
                         DisplayText::printable(hit.snippet));
    Console::out(hits.isEmpty() ? QCoreApplication::translate("SearchCommand", "No conversation matches.\n") : text);
    return ExitStatus::ok;
}
