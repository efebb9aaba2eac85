/*
 * Checks how a provider's error body becomes the text a user reads. Each row pairs a body with its
 * readable form, which is compared with readableBody and then with the end of the full HTTP
 * message. A JSON error yields its message and an HTML page its title or text, while a body that
 * offers neither comes back unchanged.
 */
#include "services/providererrortext.h"

#include <QTest>

// Error bodies as the user reads them: what the provider says, never markup.
class TestProviderErrorText : public QObject
{
    Q_OBJECT

private slots:
    void readableBody_data();
    void readableBody();
};

void TestProviderErrorText::readableBody_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("readable");

    QTest::newRow("OpenAI-compatible error")
        << R"({  "error": {    "message": "Incorrect API key provided.",    "type": "invalid_request_error"  }})"
        << "Incorrect API key provided.";
    QTest::newRow("Anthropic error")
        << R"({"type":"error","error":{"type":"authentication_error","message":"invalid x-api-key"}})"
        << "invalid x-api-key";
    QTest::newRow("error without a message") << R"({"error":"bad key"})"
                                             << R"({"error":"bad key"})";
    // A blank message counts as none, so the whole body is shown instead of an empty line.
    QTest::newRow("blank message") << R"({"error":{"message":"  "}})"
                                   << R"({"error":{"message":"  "}})";
    QTest::newRow("message that is not text") << R"({"error":{"message":7}})"
                                              << R"({"error":{"message":7}})";
    QTest::newRow("cut JSON") << R"({"error":{"message":"ab…)"
                              << R"({"error":{"message":"ab…)";
    QTest::newRow("HTML page with a title")
        << "<html><head><title>404 &amp; Not\n Found</title></head><body><h1>404</h1></body></html>"
        << "404 & Not Found";
    // Style and script contents go along with the tags. Character references are decoded: &#x41;
    // is 65, "A", and &#66; is "B".
    QTest::newRow("HTML page without a title")
        << "<!DOCTYPE html><html><body><style>p{}</style><p>Bad&nbsp;<b>gateway</b> &#x41;&#66;</p>"
           "<script>alert(1)</script></body></html>"
        << "Bad gateway AB";
    // Angle brackets alone don't make a page, so nothing is stripped.
    QTest::newRow("markup-looking plain text") << "a < b and <c>"
                                               << "a < b and <c>";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProviderErrorText::readableBody()
{
    QFETCH(QString, body);
    QFETCH(QString, readable);
    QCOMPARE(ProviderErrorText::readableBody(body), readable);
    QCOMPARE(ProviderErrorText::http(401, body), QStringLiteral("Provider returned HTTP 401: ") + readable);
}

QTEST_GUILESS_MAIN(TestProviderErrorText)
#include "tst_providererrortext.moc"
