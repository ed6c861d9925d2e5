// A synthetic catalogue for measuring the sale screen at scale: products of
// the module's tables, priced at a branch in the reference host's tables.
// The values are generated here; no outside input reaches a statement text.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/data/utf8.h"
#include "schema/demo.h"
#include "schema/schema.h"

namespace schema {

namespace {

using platform::db::EDatabaseError;
using platform::db::Parameter;

// Generates a synthetic catalogue of numbered products and prices it at one branch. The table of
// kinds supplies the words and base prices, and product() turns a number into the same code, name,
// group and price on each call, which lets a later run for another branch recognise and keep the
// rows already written. synthCatalogue checks the request, opens a transaction, reads which codes
// exist, gathers the missing rows in memory and sends them through insertRows in batches. The
// commit comes last, so an exception on the way leaves the database as it was.
struct Kind {
    const char* label;
    const char* group;
    double basePrice;
    // The array sizes 20, 4 and 4 are repeated as plain numbers in product(). A shorter list would
    // leave null pointers that product() dereferences, so an unused variant is written as ""
    // instead.
    const char* flavours[20];
    const char* variants[4];
    const char* sizes[4];
};

// clang-format off
const Kind kKinds[] = {
    {"Pizza", "Pizzas", 38.0,
     {"Calabresa", "Margherita", "Portuguesa", "Quatro Queijos", "Frango com Catupiry",
      "Napolitana", "Atum", "Baiana", "Palmito", "Brócolis", "Lombo Canadense", "Camarão",
      "Toscana", "Pepperoni", "Escarola", "Abobrinha", "Champignon", "Carne Seca", "Milho Verde",
      "Alho e Óleo"},
     {"", "Especial", "com Borda Recheada", "Sem Lactose"},
     {"Broto", "Média", "Grande", "Família"}},
    {"Esfiha", "Esfihas", 4.5,
     {"Carne", "Queijo", "Calabresa", "Frango com Catupiry", "Escarola", "Zaatar", "Palmito",
      "Atum", "Ricota", "Espinafre", "Carne Seca", "Bacalhau", "Berinjela", "Coalhada",
      "Chocolate", "Doce de Leite", "Banana com Canela", "Romeu e Julieta", "Prestígio",
      "Cocada"},
     {"", "Fechada", "Integral", "Dupla"},
     {"Mini", "Tradicional", "Grande", "Gigante"}},
    {"", "Lanches", 18.0,
     {"X-Burguer", "X-Salada", "X-Bacon", "X-Egg", "X-Tudo", "X-Frango", "X-Calabresa",
      "X-Picanha", "Misto Quente", "Bauru", "Beirute de Filé", "Beirute de Frango",
      "Cachorro-Quente", "Americano", "Baguete de Peru", "Hambúrguer Artesanal",
      "Wrap de Frango", "Sanduíche Natural", "Croissant de Presunto", "Pão de Queijo Recheado"},
     {"", "Duplo", "no Pão Australiano", "Sem Glúten"},
     {"Simples", "Médio", "Grande", "Combo"}},
    {"", "Bebidas", 4.0,
     {"Refrigerante Cola", "Refrigerante Guaraná", "Suco de Laranja", "Suco de Maracujá",
      "Suco de Abacaxi com Hortelã", "Suco de Acerola", "Suco de Caju", "Água Mineral",
      "Água com Gás", "Água de Coco", "Chá Gelado de Limão", "Chá Mate", "Cerveja Pilsen",
      "Cerveja Puro Malte", "Cerveja de Trigo", "Energético", "Limonada Suíça",
      "Vitamina de Banana", "Caldo de Cana", "Café Gelado"},
     {"", "Zero Açúcar", "Natural", "Gelado"},
     {"300ml", "500ml", "1 Litro", "2 Litros"}},
    {"", "Sobremesas", 9.0,
     {"Pudim de Leite", "Mousse de Maracujá", "Petit Gâteau", "Brigadeiro", "Torta de Limão",
      "Açaí na Tigela", "Açaí com Granola", "Sorvete de Creme", "Pavê", "Quindim", "Cocada",
      "Banoffee", "Cheesecake de Frutas Vermelhas", "Bolo de Cenoura", "Romeu e Julieta",
      "Cuscuz Doce", "Canjica", "Arroz-Doce", "Manjar", "Sagu"},
     {"", "Caseiro", "Diet", "com Calda"},
     {"Individual", "Média", "Grande", "Família"}},
    {"Porção de", "Porções", 22.0,
     {"Batata Frita", "Mandioca Frita", "Calabresa Acebolada", "Frango a Passarinho",
      "Polenta Frita", "Bolinho de Bacalhau", "Coxinha", "Pastel de Carne", "Pastel de Queijo",
      "Isca de Peixe", "Anéis de Cebola", "Torresmo", "Quibe", "Croquete", "Tilápia Empanada",
      "Camarão Empanado", "Queijo Coalho", "Linguiça", "Aipim com Carne Seca",
      "Bolinho de Arroz"},
     {"", "Crocante", "Temperada", "Especial"},
     {"Pequena", "Média", "Grande", "Para Compartilhar"}},
};
// clang-format on
constexpr int kKindCount = 6;

// Codes are a letter and seven digits, so comparing them as text gives the same order as comparing
// their numbers. The range covers each code product() can make for an accepted count.
constexpr const char* kRange = "CDPRODUTO BETWEEN 'S0000000' AND 'S9999999'";
constexpr size_t kRowsPerStatement = 100;

struct Product {
    std::string code, name, group, subgroup;
    double price = 0;
};

// Reads n as mixed digits: the kind changes fastest, then the flavour, the variant and the size.
// For n = 1000, i is 999, so the kind is 3 (Bebidas) and j is 166, which gives flavour 6, variant
// 0 and size 2: "Suco de Caju 1 Litro", code S0001000, group S4, subgroup 03. Changing this
// arithmetic gives existing codes other names and groups than the rows already stored.
Product product(int64_t n) {  // n from 1
    const int64_t i = n - 1;
    const Kind& k = kKinds[i % kKindCount];
    const int64_t j = i / kKindCount;
    const int flavour = static_cast<int>(j % 20);
    const int variant = static_cast<int>((j / 20) % 4);
    const int size = static_cast<int>((j / 80) % 4);
    // One kind has 20 * 4 * 4 = 320 combinations. From n = 1921 on they start again and a number
    // is added to the name: "Pizza Calabresa Broto 2".
    const int64_t cycle = j / 320;
    std::string name;
    // Empty parts are skipped, so a kind without a label or a plain variant leaves no double
    // blank.
    for (const char* part : {k.label, k.flavours[flavour], k.variants[variant], k.sizes[size]})
        if (*part) name += (name.empty() ? "" : " ") + std::string(part);
    if (cycle > 0) name += " " + std::to_string(cycle + 1);
    Product p;
    const std::string digits = std::to_string(n);
    // The min keeps the unsigned subtraction from wrapping when a number has more than seven
    // digits. For n = 42 five zeros are added: "S0000042".
    p.code = "S" + std::string(7 - std::min<size_t>(7, digits.size()), '0') + digits;
    p.name = platform::utf8::left(name, 50);
    p.group = "S" + std::to_string(i % kKindCount + 1);
    p.subgroup = "0" + std::to_string(size + 1);
    // Each size step adds 45% of the base price, each variant step 3.00 and the flavour up to
    // 2.00. For n = 1000 that is 4.00 * 1.9 + 0 + 0.50 = 8.10. The next line rounds to one decimal
    // place.
    const double price = k.basePrice * (1 + 0.45 * size) + 3 * variant + 0.5 * (flavour % 5);
    p.price = std::round(price * 10) / 10;
    return p;
}

// The name stays empty in these three helpers because insertRows names each parameter by its place
// in the statement.
Parameter number(double value) { return Parameter::number("", value); }
Parameter integer(int64_t value) { return Parameter::integer("", value); }
Parameter text(const std::string& value) { return Parameter::text("", value); }

// INSERT INTO table (columns) VALUES (...), (...): the rows in few statements.
void insertRows(platform::db::Connection& db, const std::string& table,
                const std::vector<std::string>& columns,
                const std::vector<std::vector<Parameter>>& rows) {
    // 250 rows become statements of 100, 100 and 50; an empty list sends nothing. Each row must
    // hold at least as many values as there are columns.
    for (size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
        const size_t end = std::min(rows.size(), start + kRowsPerStatement);
        std::string names, values;
        for (const std::string& c : columns) names += (names.empty() ? "" : ", ") + c;
        std::vector<Parameter> params;
        for (size_t r = start; r < end; ++r) {
            values += r == start ? "(" : ", (";
            for (size_t c = 0; c < columns.size(); ++c) {
                Parameter p = rows[r][c];
                // Row numbers restart with each statement, so the third column of row 100 is P_0_2
                // again. The name is unique within its statement, which is all the binding needs.
                p.name = "P_" + std::to_string(r - start) + "_" + std::to_string(c);
                values += (c ? ", :" : ":") + p.name;
                params.push_back(std::move(p));
            }
            values += ")";
        }
        db.execute("INSERT INTO " + table + " (" + names + ") VALUES " + values, params);
    }
}

}  // namespace

CatalogueSynthResult synthCatalogue(platform::db::Connection& db, const std::string& cdFilial,
                                    int64_t count) {
    // The upper limit keeps codes at seven digits and so inside kRange.
    if (count < 1 || count > 9999999)
        throw EDatabaseError("a synthetic catalogue has from 1 to 9,999,999 products, not " +
                             std::to_string(count));
    db.open();
    // Without tables the price check below has nothing to query, so it is skipped and the tables
    // are created inside the transaction.
    const bool hadSchema = !existingTables(db).empty();
    if (hadSchema) {
        const std::vector<Parameter> branch = {Parameter::text("P_CDFILIAL", cdFilial)};
        if (!db.query(std::string("SELECT CDPRODUTO FROM CARDAPIOPRECO WHERE CDFILIAL = :P_CDFILIAL AND ") +
                          kRange,
                      branch)
                 .rows.empty())
            throw EDatabaseError("the branch " + cdFilial + " has a synthetic catalogue already");
    }

    platform::db::Transaction tx(db);
    if (!hadSchema) createTables(db, true);
    // Read after createTables, so the tables exist on a new database too; there the sets just hold
    // whatever createTables put in.
    std::set<std::string> groups, subgroups, products;
    for (const platform::Row& r : db.query("SELECT CDGRUPPROD FROM CARDAPIOGRUPO").rows)
        groups.insert(r[0].asString());
    for (const platform::Row& r : db.query("SELECT CDGRUPPROD, CDSUBGRPROD FROM CARDAPIOSUBGRUPO").rows)
        subgroups.insert(r[0].asString() + "|" + r[1].asString());
    for (const platform::Row& r : db.query(std::string("SELECT CDPRODUTO FROM PRODUTO WHERE ") + kRange).rows)
        products.insert(r[0].asString());

    std::vector<std::vector<Parameter>> groupRows, subgroupRows, productRows, kindRows, priceRows;
    for (int k = 0; k < kKindCount; ++k) {
        const std::string group = "S" + std::to_string(k + 1);
        if (!groups.count(group))
            groupRows.push_back(
                {text(group), text(std::string(kKinds[k].group) + " (sintético)"), integer(100 + k)});
        for (int s = 0; s < 4; ++s) {
            // Must match the subgroup product() derives from the size, or products would point to
            // subgroups that are not written.
            const std::string subgroup = "0" + std::to_string(s + 1);
            if (!subgroups.count(group + "|" + subgroup))
                subgroupRows.push_back(
                    {text(group), text(subgroup), text(kKinds[k].sizes[s]), integer(s + 1)});
        }
    }
    for (int64_t n = 1; n <= count; ++n) {
        const Product p = product(n);
        // The product and its group link are written together or not at all. The price is added in
        // either case, since it belongs to the branch.
        if (!products.count(p.code)) {
            productRows.push_back({text(p.code), text(p.name)});
            kindRows.push_back({text(p.code), text(p.group), text(p.subgroup)});
        }
        priceRows.push_back({text(cdFilial), text(p.code), number(p.price), text("S")});
    }
    // Groups go in before their subgroups, and products before the links and prices that carry
    // their codes.
    insertRows(db, "CARDAPIOGRUPO", {"CDGRUPPROD", "NMGRUPPROD", "NRORDEM"}, groupRows);
    insertRows(db, "CARDAPIOSUBGRUPO", {"CDGRUPPROD", "CDSUBGRPROD", "NMSUBGRPROD", "NRORDEM"},
               subgroupRows);
    insertRows(db, "PRODUTO", {"CDPRODUTO", "NMPRODUTO"}, productRows);
    insertRows(db, "PRSUBGRPROD", {"CDPRODUTO", "CDGRUPPROD", "CDSUBGRPROD"}, kindRows);
    insertRows(db, "CARDAPIOPRECO", {"CDFILIAL", "CDPRODUTO", "VRPRECO", "IDATIVO"}, priceRows);
    tx.commit();

    CatalogueSynthResult result;
    result.products = count;
    result.newProducts = static_cast<int64_t>(productRows.size());
    return result;
}

}  // namespace schema
