/*
 * Builds the starting data for the access and cancellation tests: the schema first, then the
 * cancellation reasons and demo operators, then a branch, a shop, two products and one order. The
 * inserts run in list order, so a row is written before the rows that refer to it. Setting the
 * order's item counter to 3 comes last, which makes 004 the next line number drawn when a
 * cancellation splits a line.
 */
#include "access_fixture.h"

#include "app/access/access_tables.h"
#include "app/cancellation/cancellation_tables.h"
#include "host/proxcodigo.h"
#include "schema/schema.h"

namespace access_test {

void AccessDbTest::SetUp() {
    DbTest::SetUp();
    // GoogleTest's skip and fatal assertions return only from the function that raised them, so
    // this override must stop by itself before it uses a database that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    schema::createSchema(db(), false);
    app::cancellation::loadDemoReasons(db());
    app::access::loadDemoOperators(db(), 1);
    for (const char* c : {
             "INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Filial Centro')",
             "INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA) VALUES ('0001', '01', 'Loja Um')",
             "INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO) VALUES ('P1', 'Pizza'), ('P2', 'Suco')",
             "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDCLIENTE,"
             " CDCONSUMIDOR) VALUES ('0001', '0000000010', '01', '2026-12-10 19:30:00', 'C1', '1')",
             "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA,"
             " IDSTCOMANDA, IDORGCMDVENDA) VALUES ('0001', '0000000010', '0000000020', '01',"
             " 'DLV_0000000031', '2', 'DLV_QOR')",
             "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA,"
             " CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, IDSTPRCOMVEN,"
             " IDORIGEMVENDA) VALUES"
             " ('0001', '0000000010', '0000000020', '001', '01', 'P1', 4, 10, 2, 1, '2', 'DLV'),"
             " ('0001', '0000000010', '0000000020', '002', '01', 'P2', 1, 6, 0, 0, '1', 'DLV'),"
             " ('0001', '0000000010', '0000000020', '003', '01', 'P2', 1, 6, 0, 0, '6', 'DLV')",
         })
        db().execute(c);
    // The items were written above, not drawn: the order's counter follows them.
    host::TdtmQorProxCodigo::AjustaContador(db(), host::TdtmQorProxCodigo::kItemComanda, "0001",
                                           "0000000010", 3);
}

}  // namespace access_test
