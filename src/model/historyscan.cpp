/*
 * Turns the bytes of a history file into entries that hold a summary and a range instead of the
 * conversation itself. The array is split first, threads then decode one element at a time into a
 * summary slot of its own, and the slots are joined with their ranges before sorting. If the split
 * fails, one decode of the whole array takes over. The quick look at the file's start takes
 * similar steps on the calling thread and does not sort.
 */
#include "historyscan.h"

#include "conversationcodec.h"
#include "jsonarraysplit.h"

#include <QJsonDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace HistoryScan {

namespace {

    std::optional<ConversationSummary> summaryOf(QByteArrayView bytes)
    {
        QJsonParseError parseError;
        // fromRawData wraps the bytes without copying them, so the caller's buffer must stay alive
        // during this call.
        const QJsonDocument document
            = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const auto conversation = Conversation::fromJson(document.object(), QString(), nullptr);
        if (!conversation)
            return std::nullopt;
        return ConversationSummary::of(*conversation);
    }

    std::optional<HistoryEntries> reencoded(const QByteArray &bytes, QString *problem)
    {
        const auto conversations = ConversationCodec::decodeArray(bytes, problem);
        if (!conversations)
            return std::nullopt;
        HistoryEntries entries;
        // These entries carry encoded bytes and no range, since without a split there are no
        // offsets to point at.
        for (const Conversation &conversation : *conversations)
            entries.append({ConversationSummary::of(conversation), ConversationCodec::encode(conversation), {}, 0});
        return entries;
    }

} // namespace

std::optional<HistoryEntries> entries(const QByteArray &bytes, const std::shared_ptr<const HistorySource> &source,
                                      QString *problem)
{
    const auto elements = JsonArraySplit::elements(bytes);
    if (!elements) {
        auto whole = reencoded(bytes, problem);
        if (whole)
            sortNewestFirst(*whole);
        return whole;
    }

    std::vector<std::optional<ConversationSummary>> summaries(elements->size());
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        // next++ hands each index to one thread, so the slots need no lock. Once failed is set,
        // threads stop before claiming another index.
        for (qsizetype i = 0; !failed && (i = next++) < qsizetype(summaries.size());) {
            summaries[i] = summaryOf(elements->at(i));
            if (!summaries[i])
                failed = true;
        }
    };
    // The calling thread works too, so a count of 4 means 3 helpers; an empty array starts none.
    const qsizetype threadCount = std::min<qsizetype>(QThread::idealThreadCount(), summaries.size());
    std::vector<std::jthread> helpers;
    for (qsizetype t = 1; t < threadCount; ++t)
        helpers.emplace_back(work);
    work();
    // Destroying the jthreads joins them, which must happen before failed and summaries are read
    // below.
    helpers.clear();
    if (failed) {
        // A single parse names the first problem in file order.
        ConversationCodec::decodeArray(bytes, problem);
        return std::nullopt;
    }

    HistoryEntries found;
    found.reserve(qsizetype(summaries.size()));
    for (qsizetype i = 0; i < elements->size(); ++i) {
        const QByteArrayView element = elements->at(i);
        // The offset counts from the start of bytes, so bytes must begin at byte 0 of source for
        // the range to be right.
        const StoredRange range {source, element.data() - bytes.constData(), element.size(),
                                 StoredRange::hashOf(element)};
        found.append({std::move(*summaries[i]), {}, range, 0});
    }
    sortNewestFirst(found);
    return found;
}

HistoryEntries leading(const std::shared_ptr<const HistorySource> &source, qsizetype count)
{
    // Enough for a screen of ordinary conversations; a longer one simply ends the screen early.
    constexpr qint64 startBytes = 4 << 20;
    const auto start = source->read(0, std::min(startBytes, source->identity().size));
    if (!start)
        return {};
    HistoryEntries found;
    for (const QByteArrayView element : JsonArraySplit::leadingElements(*start, count)) {
        auto summary = summaryOf(element);
        if (!summary)
            return {};
        const StoredRange range {source, element.data() - start->constData(), element.size(),
                                 StoredRange::hashOf(element)};
        found.append({std::move(*summary), {}, range, 0});
    }
    return found;
}

void sortNewestFirst(HistoryEntries &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const HistoryEntry &a, const HistoryEntry &b) {
        return a.summary.updatedAt > b.summary.updatedAt;
    });
}

} // namespace HistoryScan
