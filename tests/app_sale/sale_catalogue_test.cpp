// The branch's catalogue as the sale screen reads and searches it, on the
// demo menu and on a synthetic catalogue, on each engine.
#include "app/sale/sale_catalogue.h"

#include <gtest/gtest.h>

#include "app/sale/sale_text.h"
#include "sale_fixture.h"
#include "schema/demo.h"

namespace {

using app::SaleCatalogue;

class SaleCatalogueTest : public saletest::SaleDbTest {
  protected:
    // search() answers with positions in products(), not with codes. They are turned into codes in
    // the order given, so comparing with a list checks the ranking as well as the matches.
    std::vector<std::string> found(const SaleCatalogue& c, const std::string& text,
                                   const std::string& group = {}, const std::string& sub = {}) {
        std::vector<int> rows;
        c.search(text, group, sub, rows);
        std::vector<std::string> codes;
        for (int i : rows) codes.push_back(c.products()[static_cast<size_t>(i)].code);
        return codes;
    }
};

TEST_P(SaleCatalogueTest, DemoMenuIsWholeAndConsistentWithTheModuleTables) {
    // SetUp creates empty tables only, so a test that needs the demo menu loads it first.
    loadDemoMenu();
    // Every priced product has its module rows, and its subgroup a menu name.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CARDAPIOPRECO WHERE CDFILIAL = '0001'"), 65);
    // The joins are inner ones: a priced product without its PRODUTO row, its subgroup or that
    // subgroup's menu entry would drop out of the count. Equality with the 65 above shows that
    // none does.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM CARDAPIOPRECO C JOIN PRODUTO P ON P.CDPRODUTO = C.CDPRODUTO"
              " JOIN PRSUBGRPROD S ON S.CDPRODUTO = C.CDPRODUTO JOIN CARDAPIOSUBGRUPO G"
              " ON G.CDGRUPPROD = S.CDGRUPPROD AND G.CDSUBGRPROD = S.CDSUBGRPROD"),
        65);
    // Every discount band is of a subgroup on the menu.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DESCQTDESUB D WHERE NOT EXISTS (SELECT 1 FROM"
                    " CARDAPIOSUBGRUPO G WHERE G.CDGRUPPROD = D.CDGRUPPROD"
                    " AND G.CDSUBGRPROD = D.CDSUBGRPROD)"),
              0);

    const SaleCatalogue c = SaleCatalogue::load(db(), "0001");
    ASSERT_EQ(c.products().size(), 65u);
    EXPECT_EQ(c.find("9999"), nullptr);  // the generic product is not on the menu
    // find() gives null for a code that is not in the catalogue, hence the assertion before the
    // result is dereferenced.
    ASSERT_NE(c.find("1002"), nullptr);
    EXPECT_EQ(c.find("1002")->name, "Pizza Calabresa");
    EXPECT_DOUBLE_EQ(c.find("1002")->price, 49.90);
    std::vector<std::string> groups;
    for (const app::SaleGroup& g : c.groups()) groups.push_back(g.name);
    // The groups come in the menu's own order, which is not alphabetical. The tests below filter
    // by codes such as 04, not by these names.
    EXPECT_EQ(groups,
              (std::vector<std::string>{"Pizzas", "Esfihas", "Lanches", "Bebidas", "Sobremesas"}));
    ASSERT_EQ(c.groups()[0].subgroups.size(), 3u);
    EXPECT_EQ(c.groups()[0].subgroups[2].name, "Pizzas doces");
    // A branch without prices gives an empty catalogue rather than an error.
    EXPECT_TRUE(SaleCatalogue::load(db(), "0002").products().empty());
}

TEST_P(SaleCatalogueTest, FindsByCodeOrAnyPartOfTheNameIgnoringAccentsAndCase) {
    loadDemoMenu();
    const SaleCatalogue c = SaleCatalogue::load(db(), "0001");
    using Codes = std::vector<std::string>;
    // The codes are listed in the order expected, by product name, which is why they are not in
    // numeric order. Runs of blanks in the text do not count, an empty text with a group and
    // subgroup lists all of that subgroup, and a group that holds no match gives an empty list.
    const struct {
        const char* text;
        const char* group;
        const char* subgroup;
        Codes codes;
    } cases[] = {
        {"calab", "", "", {"5022", "4003", "1002"}},  // Beirute, Esfiha, Pizza: by name
        {"acai", "", "", {"3012", "3010", "3011"}},
        {"AÇAÍ", "", "", {"3012", "3010", "3011"}},
        {"pizza calab", "", "", {"1002"}},
        {"  Esfiha   FECHADA ", "", "", {"4020", "4022", "4021"}},
        {"agua", "", "", {"2021", "2022", "2020"}},
        {"1002", "", "", {"1002"}},
        // Codes that begin with the text, by name.
        {"101", "", "", {"1015", "1012", "1016", "1013", "1011", "1014", "1010"}},
        {"gateau", "", "", {"3003"}},
        {"", "04", "03", {"4032", "4030", "4031"}},
        {"calab", "04", "", {"4003"}},
        {"calab", "02", "", {}},
        {"xyz", "", "", {}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(found(c, k.text, k.group, k.subgroup), k.codes)
            << '"' << k.text << "\" in " << k.group << "/" << k.subgroup;
    // With no text and no filter the search returns the whole catalogue.
    EXPECT_EQ(found(c, "").size(), 65u);
}

TEST_P(SaleCatalogueTest, SynthesisesALargeCatalogueOncePerBranch) {
    // The demo menu is not loaded here, so the rows counted in PRODUTO at the end are just the
    // synthetic ones.
    const schema::CatalogueSynthResult first = schema::synthCatalogue(db(), "0900", 2000);
    EXPECT_EQ(first.products, 2000);
    EXPECT_EQ(first.newProducts, 2000);
    const SaleCatalogue c = SaleCatalogue::load(db(), "0900");
    ASSERT_EQ(c.products().size(), 2000u);
    EXPECT_EQ(c.groups().size(), 6u);
    const std::vector<std::string> acai = found(c, "acai");
    EXPECT_FALSE(acai.empty());
    // Names keep their accents in the catalogue, so each one is folded before looking for "acai";
    // a plain find would miss "Açaí".
    for (const std::string& code : acai)
        EXPECT_NE(app::foldForSearch(c.find(code)->name).find("acai"), std::string::npos) << code;
    for (const app::SaleProduct& p : c.products()) EXPECT_GT(p.price, 0) << p.code;

    // A branch that already has its catalogue is refused with an exception, whatever the size
    // asked for, instead of being topped up.
    EXPECT_THROW(schema::synthCatalogue(db(), "0900", 10), platform::db::EDatabaseError);
    // Another branch prices the same products; only the missing ones are written.
    const schema::CatalogueSynthResult second = schema::synthCatalogue(db(), "0901", 2500);
    // Products are shared between branches and prices are not. Of the 2500 asked for, 2000 exist
    // from branch 0900, so 500 are new and the table ends with 2500 instead of 4500.
    EXPECT_EQ(second.newProducts, 500);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PRODUTO"), 2500);
}

// The TEST_P cases run only through this instantiation, which repeats them for each engine.
INSTANTIATE_DB_TEST_SUITE_P(SaleCatalogueTest);

}  // namespace
