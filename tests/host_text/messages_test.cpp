/*
 * Checks how a catalogue of "key|text" lines is searched. A line is split at its first bar; a
 * lookup tries the exact key first and then ignores case, and an unknown key gives an empty text
 * instead of an error.
 */
#include <gtest/gtest.h>

#include "host/messages.h"

using host::TMessages;

namespace {
// Besides ordinary lines it holds a repeated key, a line without a bar, an empty key and a
// trailing carriage return, so the rules for odd lines can be tested too.
TMessages catalogue() {
    return TMessages({
        "INFOR_PEDIDO|O número do pedido deve ser informado.",
        "Informar|Informar",
        "PENDENTE|Pendente",
        "EM_PRODUCAO|Em produção",
        "Status|Estado|com barra",
        "PENDENTE|Segunda linha de mesma chave",
        "pendente_x|Outra",
        "sem barra",
        "|Chave vazia",
        "CRLF|Fim de linha\r",
    });
}
}  // namespace

TEST(TMessages, LookupRules) {
    const TMessages m = catalogue();
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"INFOR_PEDIDO", "O número do pedido deve ser informado."},
        {"Informar", "Informar"},
        {"INFOR", ""},                       // never by prefix
        {"INFOR_PEDIDO_X", ""},
        {"PENDENTE", "Pendente"},            // the first line of a key wins
        {"pendente", "Pendente"},            // case-insensitive after the exact match
        {"em_producao", "Em produção"},
        {"INFORMAR", "Informar"},
        {"Status", "Estado|com barra"},      // key ends at the first bar
        {"Status|Estado", ""},
        {"CMD_DEV", ""},                     // absent key: empty text
        {"sem barra", ""},
        {"", "Chave vazia"},
        {"CRLF", "Fim de linha"},
    };
    for (const Case& c : cases) EXPECT_EQ(m.Msg(c.key), c.text) << c.key;
    EXPECT_TRUE(m.contains("pendente"));
    EXPECT_FALSE(m.contains("CMD_DEV"));
}

TEST(TMessages, ExactKeyBeatsAnEarlierCaseVariant) {
    // "entregue" matches the first line without regard to case, but the exact second line must
    // win. "ENTREGUE" has no exact match, so the first line in order is taken.
    const TMessages m({"Entregue|Primeira", "entregue|Exata"});
    EXPECT_EQ(m.Msg("entregue"), "Exata");
    EXPECT_EQ(m.Msg("ENTREGUE"), "Primeira");
}

TEST(TMessages, LinesKeepTheirOrderAndCanBeAddedOrReplaced) {
    TMessages m;
    EXPECT_EQ(m.Msg("A"), "");
    m.add("A|um");
    m.add("B|dois");
    ASSERT_EQ(m.lines().size(), 2u);
    EXPECT_EQ(m.lines()[1], "B|dois");
    EXPECT_EQ(m.Msg("b"), "dois");
    // setLines drops the earlier lines instead of adding to them, so A is no longer found.
    m.setLines({"C|três"});
    EXPECT_EQ(m.Msg("A"), "");
    EXPECT_EQ(m.Msg("C"), "três");
}
