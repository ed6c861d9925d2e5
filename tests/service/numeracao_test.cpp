// Number generation and the free description number.
#include <stdexcept>

#include "servico_fixture.h"

namespace service_test {
namespace {

class NumeracaoTest : public ServiceTest {
protected:
    // Writes a tab without an order head, with nr as both order and tab number; the description
    // check needs no more than the COMANDAVEN row.
    void tab(const std::string& filial, const std::string& nr, const std::string& ds,
             const Variant& status) {
        insere("COMANDAVEN", {{"CDFILIAL", filial}, {"NRVENDAREST", nr}, {"NRCOMANDA", nr},
                              {"CDLOJA", "01"}, {"DSCOMANDA", ds}, {"IDSTCOMANDA", status}});
    }
    // Live and finished tabs of branch 0001 and a tab of another branch.
    void tabs() {
        tab("0001", "0000000001", "DLV_0000000001", "1");
        tab("0001", "0000000002", "ENC_0000000002", "3");
        tab("0001", "0000000003", "DLV_0000000003", "5");
        tab("0001", "0000000004", "ENC_0000000004", "X");
        tab("0002", "0000000005", "DLV_0000000005", "1");
        // In SQL a comparison with a null status is neither true nor false, so the check has to
        // treat null on its own to count this tab as live.
        tab("0001", "0000000006", "DLV_0000000006", Variant());
    }
};

TEST_P(NumeracaoTest, WrappersHandOnTheNumbersOfTheService) {
    const Variant a = PrxVendaRest("0001"), b = PrxVendaRest("0001");
    ASSERT_TRUE(a.isText());
    EXPECT_EQ(a.asString().size(), 10u);
    EXPECT_NE(a, b);
    const Variant c = PrxComanda("0001"), d = PrxComanda("0001");
    ASSERT_TRUE(c.isText());
    EXPECT_EQ(c.asString().size(), 10u);
    EXPECT_NE(c, d);

    const std::string i1 = PrxItemComanda("0001", "0000000001", 3);
    const std::string i2 = PrxItemComanda("0001", "0000000001", 1);
    // The call returns the first number of the block it reserves: if i1 is 1 for three items, 1 to
    // 3 are taken and the next call gives 4.
    EXPECT_EQ(std::stoi(i2), std::stoi(i1) + 3);
    const DateTime abertura = DateTime::fromDateTime(2025, 3, 1, 8, 0, 0);
    const std::string m1 = PrxMovCaixa("0001", "001", abertura, 2);
    const std::string m2 = PrxMovCaixa("0001", "001", abertura, 1);
    EXPECT_EQ(m1.size(), 10u);
    // Ten digits can exceed an int, hence the wider conversion.
    EXPECT_EQ(std::stoll(m2), std::stoll(m1) + 2);
}

TEST_P(NumeracaoTest, NumberingFailuresReachTheCaller) {
    exec("DROP TABLE PROXIMOCODIGO");
    const DateTime agora = DateTime::fromDate(2025, 3, 1);
    // These wrappers throw even where they return a Variant, while getDsComandaExist hands its
    // failure back as a text.
    EXPECT_THROW(PrxVendaRest("0001"), std::exception);
    EXPECT_THROW(PrxComanda("0001"), std::exception);
    EXPECT_THROW(PrxItemComanda("0001", "0000000001", 1), std::exception);
    EXPECT_THROW(PrxMovCaixa("0001", "001", agora, 1), std::exception);
    EXPECT_THROW(PrxDsComanda("0001", agora), std::exception);
}

TEST_P(NumeracaoTest, DescriptionIsTakenOnlyByLiveTabsOfTheBranch) {
    tabs();
    struct Caso {
        const char* numero;
        bool ocupado;
    };
    const Caso casos[] = {
        {"0000000001", true},   // DLV_ of a live tab
        {"0000000002", true},   // ENC_ of a live tab
        {"0000000003", false},  // dispatched
        {"0000000004", false},  // voided
        {"0000000005", false},  // another branch
        {"0000000006", true},   // a tab without status is live
        {"0000000007", false},  // unused
    };
    // The number is passed without a prefix and is matched against both DLV_ and ENC_
    // descriptions.
    for (const Caso& c : casos) EXPECT_EQ(getDsComandaExist("0001", c.numero), Variant(c.ocupado)) << c.numero;
}

TEST_P(NumeracaoTest, DescriptionCheckFailureIsTheComposedText) {
    exec("DROP TABLE COMANDAVEN");
    const Variant r = getDsComandaExist("0001", "0000000001");
    ASSERT_TRUE(r.isText());
    EXPECT_NE(r.asString(), "");
}

TEST_P(NumeracaoTest, FreeDescriptionNumberIsDrawnAgainWhileALiveTabUsesIt) {
    tabs();
    const DateTime marco = DateTime::fromDateTime(2025, 3, 10, 20, 0, 0);
    // Numbers start at 1 in the month; 1, 2 and 6 are used by live tabs.
    EXPECT_EQ(PrxDsComanda("0001", marco), Variant("0000000003"));
    // No tab is stored between the calls, so this number comes from the counter moving on. The
    // first call passes over 1 and 2 and gives 3, whose tab is dispatched; the last draws 6, finds
    // it used by the tab without status, and gives 7.
    EXPECT_EQ(PrxDsComanda("0001", marco), Variant("0000000004"));
    EXPECT_EQ(PrxDsComanda("0001", marco), Variant("0000000005"));
    EXPECT_EQ(PrxDsComanda("0001", marco), Variant("0000000007"));
}

TEST_P(NumeracaoTest, FreeDescriptionSearchFailsWhenTheCheckFails) {
    // PROXIMOCODIGO is still there, so a number can be drawn and it is the check that fails; its
    // failure text must not be read as a free number.
    exec("DROP TABLE COMANDAVEN");
    EXPECT_THROW(PrxDsComanda("0001", DateTime::fromDate(2025, 3, 1)), std::exception);
}

INSTANTIATE_DB_TEST_SUITE_P(NumeracaoTest);

}  // namespace
}  // namespace service_test
