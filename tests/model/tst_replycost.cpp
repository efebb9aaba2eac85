/*
 * Checks what a reply cost in dollars, the label that shows it, the total of a conversation and
 * the merging of several providers' price lists. The table in cost_data feeds cost(), which puts
 * each row through two paths: ReplyCost::of with usage and price handed over directly, and
 * labelOf, which has to find the price by the reply's model name. Prices are per million tokens,
 * input first and output second. An unknown cost is an empty optional with an empty label, and
 * stays distinct from a known cost of zero.
 */
#include "model/replycost.h"

#include <QTest>

using OptionalUsage = std::optional<TokenUsage>;
using OptionalPrice = std::optional<ModelPrice>;
using OptionalCost = std::optional<double>;

class TestReplyCost : public QObject
{
    Q_OBJECT

private slots:
    void cost_data()
    {
        QTest::addColumn<OptionalUsage>("usage");
        QTest::addColumn<OptionalPrice>("price");
        QTest::addColumn<OptionalCost>("cost"); // none: not known
        QTest::addColumn<QString>("label");

        const ModelPrice mini {0.15, 0.6};
        // 1000 × 0.15 / 1,000,000 = 0.00015 and 3250 × 0.6 / 1,000,000 = 0.00195, together 0.0021.
        // The third count, the total, takes no part. Below a cent the label keeps two significant
        // digits instead of two decimals.
        QTest::newRow("both counts") << OptionalUsage(TokenUsage {1000, 3250, 4250}) << OptionalPrice(mini)
                                     << OptionalCost(0.00210) << QStringLiteral("≈ $0.0021");
        QTest::newRow("a million each") << OptionalUsage(TokenUsage {1'000'000, 1'000'000, {}})
                                        << OptionalPrice(ModelPrice {3, 15}) << OptionalCost(18.0)
                                        << QStringLiteral("≈ $18.00");
        QTest::newRow("zero tokens") << OptionalUsage(TokenUsage {0, 0, 0}) << OptionalPrice(mini) << OptionalCost(0.0)
                                     << QStringLiteral("≈ $0.00");
        QTest::newRow("free model") << OptionalUsage(TokenUsage {500, 500, {}}) << OptionalPrice(ModelPrice {0, 0})
                                    << OptionalCost(0.0) << QStringLiteral("≈ $0.00");
        // A total can't be split between two different prices, so a missing count on a priced side
        // leaves the cost unknown even when the total is there.
        QTest::newRow("output count missing")
            << OptionalUsage(TokenUsage {1000, {}, 1400}) << OptionalPrice(mini) << OptionalCost() << QString();
        QTest::newRow("only a total") << OptionalUsage(TokenUsage {{}, {}, 1400}) << OptionalPrice(mini)
                                      << OptionalCost() << QString();
        // The missing input count would be multiplied by a price of 0, so it does no harm: 2000 ×
        // 2 / 1,000,000 = 0.004.
        QTest::newRow("missing count of a free side")
            << OptionalUsage(TokenUsage {{}, 2000, {}}) << OptionalPrice(ModelPrice {0, 2}) << OptionalCost(0.004)
            << QStringLiteral("≈ $0.0040");
        QTest::newRow("no price") << OptionalUsage(TokenUsage {1000, 1000, 2000}) << OptionalPrice() << OptionalCost()
                                  << QString();
        QTest::newRow("no usage") << OptionalUsage() << OptionalPrice(mini) << OptionalCost() << QString();
        QTest::newRow("negative count") << OptionalUsage(TokenUsage {-5, 10, {}}) << OptionalPrice(mini)
                                        << OptionalCost() << QString();
        // 1 × 0.01 / 1,000,000 = 1e-8, written out in plain decimals rather than with an exponent.
        QTest::newRow("one token") << OptionalUsage(TokenUsage {1, 0, {}}) << OptionalPrice(ModelPrice {0.01, 0})
                                   << OptionalCost(1e-8) << QStringLiteral("≈ $0.000000010");
        QTest::newRow("cents") << OptionalUsage(TokenUsage {100'000, 10'000, {}}) << OptionalPrice(ModelPrice {2.5, 10})
                               << OptionalCost(0.35) << QStringLiteral("≈ $0.35");
    }

    void cost()
    {
        QFETCH(OptionalUsage, usage);
        QFETCH(OptionalPrice, price);
        QFETCH(OptionalCost, cost);
        QFETCH(QString, label);
        const OptionalCost reckoned = ReplyCost::of(usage, price);
        QCOMPARE(reckoned.has_value(), cost.has_value());
        // QCOMPARE above leaves the function on a mismatch, so both optionals hold a value here.
        // The tolerance must stay well below the smallest non-zero cost in the table, 1e-8.
        if (cost)
            QVERIFY2(qAbs(*reckoned - *cost) < 1e-12, qPrintable(QString::number(*reckoned, 'g', 17)));

        ChatMessage reply = ChatMessage::make(ChatRole::assistant, QStringLiteral("x"), usage);
        reply.model = QStringLiteral("m");
        // A row without a price gets an empty price list, so labelOf meets a model it can't look
        // up.
        const ModelPrices prices = price ? ModelPrices {{QStringLiteral("m"), *price}} : ModelPrices();
        QCOMPARE(ReplyCost::labelOf(reply, prices), label);
    }

    // The conversation's total counts the replies whose cost is known, at their own model's price.
    void totalAndPriceBook()
    {
        Provider first;
        first.prices = {{"a", {1, 2}}};
        Provider second;
        second.prices = {{"a", {100, 100}}, {"b", {10, 0}}};
        // Both providers list "a". The earlier provider wins, so {1, 2} stays and {100, 100} is
        // dropped.
        const ModelPrices book = ReplyCost::pricesOf({first, second});
        QCOMPARE(book, (ModelPrices {{"a", {1, 2}}, {"b", {10, 0}}}));

        const auto reply = [](const QString &model, TokenUsage usage) {
            ChatMessage message = ChatMessage::make(ChatRole::assistant, QStringLiteral("x"), usage);
            message.model = model;
            return message;
        };
        ChatMessages messages {ChatMessage::make(ChatRole::user, "q"), reply("a", {1'000'000, 500'000, {}}),
                               reply("b", {100'000, 7, {}}), reply("unpriced", {5, 5, 10}), reply("", {5, 5, 10})};
        // "a" costs 1 × 1 + 0.5 × 2 = 2 and "b" 0.1 × 10 = 1, its 7 output tokens being free. The
        // user's message, the unpriced model and the reply without a model name add nothing.
        QCOMPARE(ReplyCost::total(messages, book), OptionalCost(2.0 + 1.0));
        // With no reply of known cost the total is unknown, not 0.
        QCOMPARE(ReplyCost::total({messages.at(0), messages.at(3)}, book), OptionalCost());
    }
};

QTEST_GUILESS_MAIN(TestReplyCost)
#include "tst_replycost.moc"
