/*
 * Feeds single server-sent-event lines to SseWire::parseSSELine and compares the result with an
 * expected Parsed value, for the OpenAI and the Anthropic wire. parse_data() fills a table with
 * one input line, one wire and one expected result per row, and QTest then runs parse() once per
 * row. The toString() specialization turns a Parsed into readable text when a comparison fails.
 * Rows don't depend on each other, so each one states how a line is read on its own, without
 * earlier lines of the stream.
 */
#include "services/ssewire.h"

#include <QTest>

using Parsed = SseWire::Parsed;

// QTest stores table cells by meta type, so both types must be declared here, at global scope,
// before addColumn() and QFETCH use them.
Q_DECLARE_METATYPE(ProviderWire)
Q_DECLARE_METATYPE(SseWire::Parsed)

namespace QTest {
// QCOMPARE calls this to print both values of a failed comparison. The specialization has to stand
// before parse(), where the comparison would otherwise instantiate the general template.
template <> char *toString(const SseWire::Parsed &parsed)
{
    // A missing count prints as "-", which keeps it apart from a real 0: usage with 15 completion
    // tokens alone prints as "-/15/-/-".
    const auto count = [](std::optional<qint64> n) { return n ? QByteArray::number(*n) : QByteArray("-"); };
    const auto usage = [&](const TokenUsage &u) {
        return count(u.promptTokens) + '/' + count(u.completionTokens) + '/' + count(u.totalTokens) + '/'
            + count(u.reasoningTokens);
    };
    // Indexed by the numeric value of parsed.kind, so the order must follow the enum, and a new
    // kind needs an entry here or the lookup reads past the array.
    static const char *kinds[] = {"nothing", "delta", "usage", "end", "error", "signature", "redactedThinking"};
    QByteArray text = QByteArray(kinds[int(parsed.kind)]) + " text=" + parsed.text.toUtf8() + " reasoning="
        + parsed.reasoning.toUtf8() + " stop=" + parsed.stopReason.toUtf8() + " usage=" + usage(parsed.usage);
    if (parsed.usageBeforeError)
        text += " usageBeforeError=" + usage(*parsed.usageBeforeError);
    if (parsed.cutForLength)
        text += " cutForLength";
    // QTest frees the returned text with delete[], so it must be a qstrdup() copy and not a
    // pointer into the local QByteArray.
    return qstrdup(text.constData());
}
} // namespace QTest

class TestSseParser : public QObject
{
    Q_OBJECT
private slots:
    // Paired with parse() by the _data suffix; renaming one without the other breaks the link.
    void parse_data();
    void parse();
};

void TestSseParser::parse_data()
{
    // Names and types must match the QFETCH calls in parse(), and the values of each row must be
    // streamed in this column order.
    QTest::addColumn<QString>("line");
    QTest::addColumn<ProviderWire>("wire");
    QTest::addColumn<Parsed>("expected");

    const auto openAI = ProviderWire::openAI;
    const auto anthropic = ProviderWire::anthropic;
    // The order is prompt, completion, total, reasoning tokens; the fourth is left out here and so
    // stays unset.
    const TokenUsage all {14, 30, 44};

    // Framing, both wires.
    QTest::newRow("done") << "data: [DONE]" << openAI << Parsed::makeEnd();
    // The [DONE] marker ends the stream on this wire too, beside the message_stop event tested
    // further down.
    QTest::newRow("done, anthropic wire") << "data: [DONE]" << anthropic << Parsed::makeEnd();
    QTest::newRow("done without space") << "data:[DONE]" << openAI << Parsed::makeEnd();
    QTest::newRow("done padded with tabs and spaces") << "data: \t [DONE] \t" << openAI << Parsed::makeEnd();
    // U+00A0 and U+3000 are white space only to a Unicode-aware trim; one that knows ASCII alone
    // would leave them in place and miss the marker.
    QTest::newRow("done padded with no-break space")
        << QString::fromUtf8("data:\u00A0[DONE]\u3000") << openAI << Parsed::makeEnd();
    // The prefix is matched by case and at index 0, so neither this line nor the indented one
    // below counts as data.
    QTest::newRow("upper-case prefix") << "DATA: [DONE]" << openAI << Parsed();
    QTest::newRow("prefix not at the start") << " data: [DONE]" << openAI << Parsed();
    // The whole trimmed payload has to equal [DONE]; a matching start is not enough.
    QTest::newRow("done with trailing text") << "data: [DONE] x" << openAI << Parsed();
    QTest::newRow("blank line") << "" << openAI << Parsed();
    QTest::newRow("comment") << ": OPENROUTER PROCESSING" << openAI << Parsed();
    // The event line gives nothing even though it names the end of the message; the end is taken
    // from the data line with that type.
    QTest::newRow("event name") << "event: message_stop" << anthropic << Parsed();
    QTest::newRow("empty data") << "data:" << openAI << Parsed();
    QTest::newRow("data of spaces") << "data:   " << openAI << Parsed();
    // Broken JSON is expected to give an empty result, not an error, and so is valid JSON whose
    // root is not an object, as in the two rows after it.
    QTest::newRow("not json") << "data: {\"choices\": [" << openAI << Parsed();
    QTest::newRow("json array") << R"(data: [{"choices":[]}])" << openAI << Parsed();
    QTest::newRow("json string") << R"(data: "hello")" << openAI << Parsed();

    // OpenAI wire.
    QTest::newRow("openAI delta") << R"(data: {"choices":[{"index":0,"delta":{"content":"Hel"}}]})" << openAI
                                  << Parsed::makeDelta("Hel");
    QTest::newRow("openAI delta without space")
        << R"(data:{"choices":[{"delta":{"content":"lo"}}]})" << openAI << Parsed::makeDelta("lo");
    // In a raw literal the escapes reach the parser untouched, so it is the JSON decoding that
    // must turn them into "<" and a line break.
    QTest::newRow("openAI escaped delta")
        << R"(data: {"choices":[{"delta":{"content":"a \u003c b\n"}}]})" << openAI << Parsed::makeDelta("a < b\n");
    // Trimming applies to the payload around the JSON, never to the content: a delta of two spaces
    // must arrive as two spaces, or words in the reply would run together.
    QTest::newRow("openAI delta keeps its spaces")
        << R"(data: {"choices":[{"delta":{"content":"  "}}]})" << openAI << Parsed::makeDelta("  ");
    // Empty content counts as nothing on this wire, whereas the Anthropic wire gives an empty
    // delta for empty text. A null usage is not an object and gives no usage either.
    QTest::newRow("openAI empty content, usage null")
        << R"(data: {"choices":[{"delta":{"role":"assistant","content":""}}],"usage":null})" << openAI << Parsed();
    QTest::newRow("openAI null content") << R"(data: {"choices":[{"delta":{"content":null}}]})" << openAI << Parsed();
    // Text parts are joined in array order with nothing between them: "x" and "y" give "xy".
    QTest::newRow("openAI content array of text parts")
        << R"(data: {"choices":[{"delta":{"content":[{"type":"text","text":"x"},{"type":"text","text":"y"}]}}]})"
        << openAI << Parsed::makeDelta("xy");
    QTest::newRow("openAI reasoning_content only")
        << R"(data: {"choices":[{"delta":{"reasoning_content":"hmm"}}]})" << openAI << Parsed::makeReasoning("hmm");
    QTest::newRow("openAI reasoning beside null content")
        << R"(data: {"choices":[{"delta":{"role":"assistant","content":null,"reasoning":"so"}}]})" << openAI
        << Parsed::makeReasoning("so");
    // makeDelta() takes the answer text first and the reasoning second, so one result carries
    // both.
    QTest::newRow("openAI reasoning and text in one chunk")
        << R"(data: {"choices":[{"delta":{"content":"4","reasoning_content":"2+2"}}]})" << openAI
        << Parsed::makeDelta("4", "2+2");
    // A thinking part may hold a nested array of text parts, as here, or a plain string, as in the
    // next row; both end up as reasoning.
    QTest::newRow("openAI thinking part of text parts")
        << R"(data: {"choices":[{"delta":{"content":[{"type":"thinking","thinking":[{"type":"text","text":"Ok"}]}]}}]})"
        << openAI << Parsed::makeReasoning("Ok");
    QTest::newRow("openAI thinking part as a string, then text")
        << R"(data: {"choices":[{"delta":{"content":[{"type":"thinking","thinking":"a"},{"type":"text","text":"b"}]}}]})"
        << openAI << Parsed::makeDelta("b", "a");
    // A part of unknown type is skipped even if it has a text member, and an array entry that is
    // not an object is skipped without spoiling the line.
    QTest::newRow("openAI unknown parts are nothing")
        << R"(data: {"choices":[{"delta":{"content":[{"type":"image_url","text":"x"},3]}}]})" << openAI << Parsed();
    // Same input as the "cut for length, empty delta" row below, so withStopReason("length") and
    // cut(Parsed()) must compare equal for both rows to pass.
    QTest::newRow("openAI finish reason alone") << R"(data: {"choices":[{"delta":{},"finish_reason":"length"}]})"
                                                << openAI << Parsed().withStopReason("length");
    // The two raw literals join into one payload. Reasoning tokens come from the nested details
    // object and are not added to the total: 6 + 212 is already 218, with the 198 reported
    // separately.
    QTest::newRow("openAI reasoning tokens")
        << R"(data: {"choices":[],"usage":{"prompt_tokens":6,"completion_tokens":212,"total_tokens":218,)"
           R"("completion_tokens_details":{"reasoning_tokens":198}}})"
        << openAI << Parsed::makeUsage({6, 212, 218, 198});
    QTest::newRow("openAI only the first choice")
        << R"(data: {"choices":[{"delta":{}},{"delta":{"content":"second"}}]})" << openAI << Parsed();
    // One entry that is not an object discards the whole line, including the valid "a" of the
    // first choice.
    QTest::newRow("openAI choices not all objects")
        << R"(data: {"choices":[{"delta":{"content":"a"}},3]})" << openAI << Parsed();
    QTest::newRow("openAI delta not an object") << R"(data: {"choices":[{"delta":"text"}]})" << openAI << Parsed();
    // A refusal stands in for the text only when there is no content; the next rows show content
    // winning over it and an empty refusal giving nothing.
    QTest::newRow("openAI refusal as text")
        << R"(data: {"choices":[{"delta":{"content":null,"refusal":"I can't help."}}]})" << openAI
        << Parsed::makeDelta("I can't help.");
    QTest::newRow("openAI content wins over refusal")
        << R"(data: {"choices":[{"delta":{"content":"yes","refusal":"no"}}]})" << openAI << Parsed::makeDelta("yes");
    QTest::newRow("openAI empty refusal")
        << R"(data: {"choices":[{"delta":{"content":null,"refusal":""}}]})" << openAI << Parsed();
    QTest::newRow("openAI usage chunk")
        << R"(data: {"choices":[],"usage":{"prompt_tokens":14,"completion_tokens":30,"total_tokens":44}})" << openAI
        << Parsed::makeUsage(all);
    // A count sent as a string is dropped, not converted, and the other counts of the same object
    // survive.
    QTest::newRow("openAI usage with a string count")
        << R"(data: {"choices":[],"usage":{"prompt_tokens":"14","completion_tokens":30,"total_tokens":44}})" << openAI
        << Parsed::makeUsage({{}, 30, 44});
    // Only whole numbers count: 30.0 is taken as 30, while 1.5 and true leave their fields unset.
    QTest::newRow("openAI usage with fractional and whole-valued counts")
        << R"(data: {"usage":{"prompt_tokens":1.5,"completion_tokens":30.0,"total_tokens":true}})" << openAI
        << Parsed::makeUsage({{}, 30, {}});
    // An empty usage object is still a usage result, with every count unset; only a usage that is
    // not an object gives nothing.
    QTest::newRow("openAI usage without counts") << R"(data: {"usage":{}})" << openAI << Parsed::makeUsage({});
    QTest::newRow("openAI usage not an object") << R"(data: {"choices":[],"usage":44})" << openAI << Parsed();
    // A line yields one kind of result, and a non-empty delta wins, so the usage beside it is not
    // reported.
    QTest::newRow("openAI delta and usage gives the delta")
        << R"(data: {"choices":[{"delta":{"content":"x"}}],"usage":{"total_tokens":1}})" << openAI
        << Parsed::makeDelta("x");
    // With the delta empty, the usage is reported instead, and the stop reason travels along with
    // it.
    QTest::newRow("openAI usage beside an empty delta")
        << R"(data: {"choices":[{"delta":{"content":""},"finish_reason":"stop"}],"usage":{"total_tokens":9}})" << openAI
        << Parsed::makeUsage({{}, {}, 9}).withStopReason("stop");
    // Takes the expected value by copy and sets both fields directly, so these rows check
    // cutForLength without relying on withStopReason().
    const auto cut = [](Parsed parsed, const char *reason = "length") {
        parsed.stopReason = QString::fromLatin1(reason);
        parsed.cutForLength = true;
        return parsed;
    };
    QTest::newRow("openAI cut for length, empty delta")
        << R"(data: {"choices":[{"delta":{},"finish_reason":"length"}]})" << openAI << cut(Parsed());
    QTest::newRow("openAI cut for length with the last delta")
        << R"(data: {"choices":[{"delta":{"content":"x"},"finish_reason":"length"}]})" << openAI
        << cut(Parsed::makeDelta("x"));
    QTest::newRow("openAI cut for length with usage")
        << R"(data: {"choices":[{"delta":{},"finish_reason":"length"}],"usage":{"total_tokens":9}})" << openAI
        << cut(Parsed::makeUsage({{}, {}, 9}));
    // The stop reason follows the same rule as the text: only the first choice is read.
    QTest::newRow("openAI finish reason of a later choice is not this reply's")
        << R"(data: {"choices":[{"delta":{}},{"delta":{},"finish_reason":"length"}]})" << openAI << Parsed();
    QTest::newRow("anthropic cut at max tokens")
        << R"(data: {"type":"message_delta","delta":{"stop_reason":"max_tokens"},"usage":{"output_tokens":15}})"
        << anthropic << cut(Parsed::makeUsage({{}, 15, {}}), "max_tokens");
    QTest::newRow("anthropic cut at max tokens without usage")
        << R"(data: {"type":"message_delta","delta":{"stop_reason":"max_tokens"}})" << anthropic
        << cut(Parsed(), "max_tokens");
    // The reason is kept as sent, though it is the other wire's word. The second argument is the
    // word for which the Anthropic rows above expect cutForLength.
    QTest::newRow("anthropic length word on the other wire's key")
        << R"(data: {"type":"message_delta","delta":{"stop_reason":"length"}})" << anthropic
        << Parsed().withStopReason("length", "max_tokens");
    // The wire argument alone decides how a line is read; the shape of the JSON does not switch
    // it.
    QTest::newRow("openAI anthropic-shaped line")
        << R"(data: {"type":"content_block_delta","delta":{"text":"x"}})" << openAI << Parsed();

    // Provider errors inside a 2xx stream, OpenAI wire.
    QTest::newRow("openAI error event") << R"(data: {"error":{"message":"Tool call failed","type":"invalid_request"}})"
                                        << openAI << Parsed::makeError("Tool call failed");
    // The error wins over the choices and the usage beside it, but the counts are kept in
    // usageBeforeError, so tokens already spent are not lost.
    QTest::newRow("openAI error with usage")
        << R"(data: {"error":{"code":400,"message":"Token limit reached"},"choices":[{"delta":{"content":""}}],)"
           R"("usage":{"prompt_tokens":43,"completion_tokens":10,"total_tokens":53}})"
        << openAI << Parsed::makeError("Token limit reached", TokenUsage {43, 10, 53});
    // Without a usable message the JSON payload itself becomes the error text, so the details
    // still reach the caller.
    QTest::newRow("openAI error without message")
        << R"(data: {"error":{"code":500}})" << openAI << Parsed::makeError(R"({"error":{"code":500}})");
    // The fallback text is the trimmed payload: the extra space in front and the one at the end
    // are gone.
    QTest::newRow("openAI error with empty message")
        << R"(data:  {"error":{"message":""}} )" << openAI << Parsed::makeError(R"({"error":{"message":""}})");
    QTest::newRow("openAI error that is not an object") << R"(data: {"error":"boom"})" << openAI << Parsed();

    // Anthropic wire.
    QTest::newRow("anthropic text delta")
        << R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"Hello"}})" << anthropic
        << Parsed::makeDelta("Hello");
    QTest::newRow("anthropic empty text delta")
        << R"(data: {"type":"content_block_delta","delta":{"text":""}})" << anthropic << Parsed::makeDelta("");
    QTest::newRow("anthropic thinking delta")
        << R"(data: {"type":"content_block_delta","delta":{"type":"thinking_delta","thinking":"hmm"}})" << anthropic
        << Parsed::makeReasoning("hmm");
    QTest::newRow("anthropic signature delta")
        << R"(data: {"type":"content_block_delta","index":0,"delta":{"type":"signature_delta","signature":"EvMC"}})"
        << anthropic << Parsed::makeSignature("EvMC");
    QTest::newRow("anthropic redacted thinking block")
        << R"(data: {"type":"content_block_start","index":0,"content_block":{"type":"redacted_thinking","data":"EmwK"}})"
        << anthropic << Parsed::makeRedactedThinking("EmwK");
    // The start of an ordinary thinking block gives nothing, as its reasoning comes in later
    // deltas; a redacted block, above, brings its data in the start event itself.
    QTest::newRow("anthropic thinking block start")
        << R"(data: {"type":"content_block_start","index":0,"content_block":{"type":"thinking","thinking":""}})"
        << anthropic << Parsed();
    QTest::newRow("anthropic delta text not a string")
        << R"(data: {"type":"content_block_delta","delta":{"text":5}})" << anthropic << Parsed();
    // Only the input count is taken here. The output count of 1 is dropped, since the
    // message_delta event reports output tokens later.
    QTest::newRow("anthropic message start")
        << R"(data: {"type":"message_start","message":{"usage":{"input_tokens":25,"output_tokens":1}}})" << anthropic
        << Parsed::makeUsage({25, {}, {}});
    QTest::newRow("anthropic message start without usage")
        << R"(data: {"type":"message_start","message":{"id":"msg_1"}})" << anthropic << Parsed();
    QTest::newRow("anthropic message delta")
        << R"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":15}})"
        << anthropic << Parsed::makeUsage({{}, 15, {}}).withStopReason("end_turn");
    // The usage object exists, so a usage result is given, but input_tokens is not read from this
    // event and all counts stay unset.
    QTest::newRow("anthropic message delta without output tokens")
        << R"(data: {"type":"message_delta","usage":{"input_tokens":3}})" << anthropic << Parsed::makeUsage({});
    QTest::newRow("anthropic message delta without usage")
        << R"(data: {"type":"message_delta","delta":{}})" << anthropic << Parsed();
    QTest::newRow("anthropic message stop") << R"(data: {"type":"message_stop"})" << anthropic << Parsed::makeEnd();
    QTest::newRow("anthropic ping") << R"(data: {"type": "ping"})" << anthropic << Parsed();
    QTest::newRow("anthropic content block start")
        << R"(data: {"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})" << anthropic
        << Parsed();
    QTest::newRow("anthropic type not a string") << R"(data: {"type":7})" << anthropic << Parsed();
    // The top-level type selects how the event is read, so a delta without it gives nothing.
    QTest::newRow("anthropic without type") << R"(data: {"delta":{"text":"x"}})" << anthropic << Parsed();
    QTest::newRow("anthropic error event")
        << R"(data: {"type": "error", "error": {"type": "overloaded_error", "message": "Overloaded"}})" << anthropic
        << Parsed::makeError("Overloaded");
    QTest::newRow("anthropic error without message")
        << R"(data: {"type":"error","error":{"type":"api_error"}})" << anthropic
        << Parsed::makeError(R"({"type":"error","error":{"type":"api_error"}})");
    QTest::newRow("anthropic openAI-shaped line")
        << R"(data: {"choices":[{"delta":{"content":"x"}}]})" << anthropic << Parsed();
}

void TestSseParser::parse()
{
    QFETCH(QString, line);
    QFETCH(ProviderWire, wire);
    QFETCH(Parsed, expected);
    // Compares with the equality operator of Parsed, so a field left out of that operator would go
    // unchecked in all rows.
    QCOMPARE(SseWire::parseSSELine(line, wire), expected);
}

// Supplies a main() without an application object, which is enough as the test needs no event
// loop.
QTEST_APPLESS_MAIN(TestSseParser)
#include "tst_sseparser.moc"
