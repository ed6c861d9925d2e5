// What the payment screens add up: amounts typed, lines taken or refused,
// what is missing, the change and what each form really pays.
#include <gtest/gtest.h>

#include "app/payment/payment_ledger.h"

namespace {

using app::payment::PaymentForm;
using app::payment::PaymentLedger;
using app::payment::parseCents;

// The fields are code, name, change code and kind. Cash names itself, 001, as the form its change
// is given in.
const PaymentForm kDinheiro{"001", "Dinheiro", "001", "1"};
const PaymentForm kCartao{"002", "Cartão de Crédito", "001", "2"};

TEST(ParseCents, ReadsWhatTheAttendantTypes) {
    // A comma is the decimal mark. A dot is read by what follows it: two digits make cents (63.50
    // is 6350), three digits make a thousands group (1.234 is 123400).
    const std::pair<const char*, int64_t> casos[] = {
        {"50", 5000},        {"50,5", 5050},       {"50,50", 5050},    {"0,29", 29},
        {"1.234,56", 123456}, {"R$ 12,00", 1200},  {" 7 ", 700},       {"63.50", 6350},
        {"1.234", 123400},   {",5", 50}};
    for (const auto& [texto, centavos] : casos) EXPECT_EQ(parseCents(texto), centavos) << texto;
    // Refused input gives nullopt rather than 0, so a caller can tell a typing mistake from a
    // typed zero. "1,234" fails for having three decimals, although "1.234" is accepted.
    for (const char* texto : {"", "abc", "1,234", "12,3,4", "1.23.4,00", "-5", "1e3", "R$"})
        EXPECT_EQ(parseCents(texto), std::nullopt) << texto;
}

TEST(PaymentLedger, CardAndCashWithChange) {
    PaymentLedger l(6350);
    EXPECT_EQ(l.add(kCartao, 2000), "");
    EXPECT_EQ(l.missing(), 4350);
    EXPECT_EQ(l.add(kDinheiro, 5000), "") << "troco para 50,00";
    EXPECT_TRUE(l.covered());
    // 2000 + 5000 is 650 over the 6350 due. The excess shows in change(), and missing() stops at
    // zero instead of going negative.
    EXPECT_EQ(l.missing(), 0);
    EXPECT_EQ(l.change(), 650);
    EXPECT_EQ(l.changeCode(), "001");
    // The applied amounts add up to the debt, not to the money handed over: cash counts as 5000 -
    // 650 = 4350, and 2000 + 4350 = 6350.
    EXPECT_EQ(l.appliedCents(), (std::vector<int64_t>{2000, 4350}));
}

TEST(PaymentLedger, RefusesWhatCannotBePaid) {
    PaymentLedger l(1000);
    EXPECT_EQ(l.add(kCartao, 0), "Informe um valor maior que zero.");
    // The card carries change code 001 as well and is still held to what is missing, so a change
    // code alone does not let a form go over.
    EXPECT_EQ(l.add(kCartao, 1001), "Em Cartão de Crédito o valor não pode passar do que falta (R$ 10,00).");
    EXPECT_EQ(l.add(kCartao, 1000), "");
    EXPECT_EQ(l.add(kDinheiro, 100), "O valor a pagar já está coberto.");
    // Of the four calls to add, one was taken. A refusal comes back as text and leaves the ledger
    // unchanged.
    EXPECT_EQ(l.lines().size(), 1u);
    EXPECT_EQ(l.change(), 0);
    EXPECT_EQ(l.changeCode(), "");
}

TEST(PaymentLedger, RemovingALineBringsBackWhatIsMissing) {
    PaymentLedger l(3000);
    ASSERT_EQ(l.add(kDinheiro, 1000), "");
    ASSERT_EQ(l.add(kDinheiro, 2500), "");
    EXPECT_EQ(l.change(), 500);
    EXPECT_EQ(l.appliedCents(), (std::vector<int64_t>{1000, 2000})) << "the last cash line gives the change";
    l.remove(0);
    // Change and missing follow the lines that remain: with the 1000 gone, 2500 against 3000
    // leaves 500 to pay and no change.
    EXPECT_EQ(l.change(), 0);
    EXPECT_EQ(l.missing(), 500);
    l.remove(7);  // no such line
    EXPECT_EQ(l.lines().size(), 1u);
}

}  // namespace
