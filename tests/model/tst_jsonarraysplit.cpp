/*
 * Checks the splitting of a JSON array into the bytes of its top-level elements, without parsing
 * the elements. elements() needs the complete array and returns nothing if its outline is wrong,
 * while leadingElements() accepts a file cut off anywhere and returns what was complete before the
 * cut. The tables pair input bytes with the expected pieces, which must match byte for byte, with
 * escapes left as written.
 */
#include "model/jsonarraysplit.h"

#include <QTest>

class TestJsonArraySplit : public QObject
{
    Q_OBJECT

private slots:
    void splitsTopLevelElements_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<QByteArray>>("elements");
        QTest::newRow("empty array") << QByteArray("[]") << QList<QByteArray> {};
        QTest::newRow("empty array with white space") << QByteArray(" \n[ \t]\r\n") << QList<QByteArray> {};
        QTest::newRow("one number") << QByteArray("[1]") << QList<QByteArray> {"1"};
        QTest::newRow("objects with nested arrays") << QByteArray("[{\"a\":[1,[2,3]],\"b\":{}},{\"c\":[]}]")
                                                    << QList<QByteArray> {"{\"a\":[1,[2,3]],\"b\":{}}", "{\"c\":[]}"};
        QTest::newRow("nested arrays") << QByteArray("[[1,[2,3]],[[]]]") << QList<QByteArray> {"[1,[2,3]]", "[[]]"};
        // Brackets, braces and commas count only outside strings, and this holds for keys as well
        // as values.
        QTest::newRow("brackets and commas in strings") << QByteArray("[\"[{\", \"}]\", {\"k,\":\"],\"}]")
                                                        << QList<QByteArray> {"\"[{\"", "\"}]\"", "{\"k,\":\"],\"}"};
        QTest::newRow("escaped quotes") << QByteArray("[\"a\\\"],[\", 2]") << QList<QByteArray> {"\"a\\\"],[\"", "2"};
        // A quote after an even run of backslashes ends the string, one after an odd run does not.
        // In the first element two backslashes come before the closing quote; in the second, three
        // come before a quote that belongs to the text, so the bracket after it does too.
        QTest::newRow("escaped backslash before a quote")
            << QByteArray("[\"a\\\\\", \"b\\\\\\\"]\"]") << QList<QByteArray> {"\"a\\\\\"", "\"b\\\\\\\"]\""};
        QTest::newRow("unicode escapes") << QByteArray("[\"\\u005d\\u0022\", {\"k\":\"\\u00e9\\\"\\u005B\"}]")
                                         << QList<QByteArray> {"\"\\u005d\\u0022\"", "{\"k\":\"\\u00e9\\\"\\u005B\"}"};
        // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none can be taken
        // for a quote or bracket. The bracket after them is still inside the string.
        QTest::newRow("raw UTF-8") << QByteArray("[\"\xC3\xA9\xE2\x80\x94]\"]")
                                   << QList<QByteArray> {"\"\xC3\xA9\xE2\x80\x94]\""};
        // White space around an element is not part of it, while white space within one stays.
        QTest::newRow("white space between elements")
            << QByteArray("[\n  {\"a\":1} ,\r\n\t2\n ]\n") << QList<QByteArray> {"{\"a\":1}", "2"};
        // The three bytes of the mark are skipped before the opening bracket is looked for.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[1]") << QList<QByteArray> {"1"};
        // A missing comma is left for the element's own parse to reject.
        QTest::newRow("missing comma") << QByteArray("[1 2]") << QList<QByteArray> {"1 2"};
    }

    void splitsTopLevelElements()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<QByteArray>, elements);
        const auto found = JsonArraySplit::elements(json);
        QVERIFY(found);
        QList<QByteArray> bytes;
        for (const QByteArrayView element : *found) {
            bytes.append(element.toByteArray());
            // An element is a view into the input and not a copy. The input must therefore outlive
            // the result, and each view has to lie wholly within it.
            QVERIFY(element.data() >= json.constData() && element.data() + element.size() <= json.constEnd());
        }
        QCOMPARE(bytes, elements);
    }

    void rejectsWhatIsNotOneArray_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("white space only") << QByteArray(" \n ");
        QTest::newRow("object") << QByteArray("{\"a\":[1]}");
        QTest::newRow("only an opening bracket") << QByteArray("[");
        QTest::newRow("truncated after an element") << QByteArray("[1");
        QTest::newRow("truncated after a comma") << QByteArray("[1,");
        QTest::newRow("truncated in a string") << QByteArray("[\"abc");
        QTest::newRow("truncated in a nested array") << QByteArray("[[1,2]");
        // The last quote is escaped, so the string never ends and the bracket is part of its text.
        QTest::newRow("closing quote escaped") << QByteArray("[\"a\\\"]");
        QTest::newRow("truncated after a backslash") << QByteArray("[\"a\\");
        // An empty place between commas or brackets is not an element, so this row and the two
        // after it fail, while "[]" is accepted as an array with none.
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("leading comma") << QByteArray("[,1]");
        QTest::newRow("two commas") << QByteArray("[1,,2]");
        // A closing sign has to match the kind that was opened, here and in the next row.
        QTest::newRow("unbalanced brace") << QByteArray("[{]");
        QTest::newRow("brace closes the array") << QByteArray("[1}");
        // After the array closes only white space may follow, so this row and the two below it are
        // refused.
        QTest::newRow("second closing bracket") << QByteArray("[1]]");
        QTest::newRow("text after the array") << QByteArray("[1] x");
        QTest::newRow("second array") << QByteArray("[1][2]");
    }

    void rejectsWhatIsNotOneArray()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!JsonArraySplit::elements(json));
    }

    // The first bytes of a file: only elements that end within them count.
    void leadingElementsStopAtTheFirstCutOne_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QByteArray>>("elements");
        // The second object has begun but its end is not in the bytes, so only the first is
        // returned.
        QTest::newRow("cut inside the second")
            << QByteArray("[{\"a\":1},{\"b\":[2,") << 10 << QList<QByteArray> {"{\"a\":1}"};
        // The cut comes after an escaped quote, so the string is still open, and the bracket and
        // comma inside it must not end anything.
        QTest::newRow("cut inside a string") << QByteArray("[1, \"x],\\\"") << 10 << QList<QByteArray> {"1"};
        QTest::newRow("cut right after a comma") << QByteArray("[1,2,") << 10 << QList<QByteArray> {"1", "2"};
        QTest::newRow("whole array") << QByteArray(" [1, 2]") << 10 << QList<QByteArray> {"1", "2"};
        // The limit stops the search at two although a third whole element follows.
        QTest::newRow("count reached first") << QByteArray("[1,2,3]") << 2 << QList<QByteArray> {"1", "2"};
        QTest::newRow("empty array") << QByteArray("[]") << 10 << QList<QByteArray> {};
        // Input that is no array gives an empty list here, not a failure, so a caller cannot tell
        // it from an empty array.
        QTest::newRow("not an array") << QByteArray("{\"a\":[1,2]}") << 10 << QList<QByteArray> {};
        // The brace closes nothing that was opened, so the search ends there and keeps what came
        // before it.
        QTest::newRow("a stray closing bracket") << QByteArray("[1,}]") << 10 << QList<QByteArray> {"1"};
    }

    void leadingElementsStopAtTheFirstCutOne()
    {
        QFETCH(QByteArray, start);
        QFETCH(int, count);
        QFETCH(QList<QByteArray>, elements);
        QList<QByteArray> found;
        for (const QByteArrayView element : JsonArraySplit::leadingElements(start, count))
            found.append(element.toByteArray());
        QCOMPARE(found, elements);
    }
};

QTEST_GUILESS_MAIN(TestJsonArraySplit)
#include "tst_jsonarraysplit.moc"
