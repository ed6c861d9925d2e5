#pragma once
// The sales data module: the module's one database connection, every
// statement the data service runs, their dialect stores and the buffers for
// packets that callers hand in. One instance, rdmVendas, serves every call.
#include <map>
#include <string>

#include "platform/data/clientdataset.h"
#include "host/proxcodigo.h"
#include "host/sqlstorage.h"
#include "platform/db/database.h"
#include "service/consumidor_query.h"
#include "service/export.h"
#include "service/statements.h"


class TrdmVendas {
public:
    TrdmVendas();
    ~TrdmVendas();
    TrdmVendas(const TrdmVendas&) = delete;
    TrdmVendas& operator=(const TrdmVendas&) = delete;

    // Connection: the connection string is taken from the common library before
    // every connect; the session is prepared after every connect.
    platform::db::Connection adcVendas;
    void adcVendasBeforeConnect(platform::db::Connection& connection);
    void adcVendasAfterConnect(platform::db::Connection& connection);

    void MtsDataModuleActivate();    // connects
    void MtsDataModuleDeactivate();  // disconnects

    // Transactions on adcVendas: begun only when none is open; committed or
    // rolled back only when one is open.
    void StartTrans();
    void CommitTrans();
    void RollbackTrans();

    // ---- consumer, history and address queries
    platform::db::Query AdqBaixaTConsumid, adqHistoricoVendas, adqHistItemVenda, adqHistoricoPed,
        adqHistItemPed, adqEnderecos, adqEndeFili, adqCliDlv;
    // The consumer lists search in the database and fetch pages as visited.
    service::ConsumidorQuery adqTodosCons, adqStatusCons;
    // ---- numbering
    platform::db::Query adqDsComanda;
    // ---- order recording
    platform::db::Command acmVendaRest, acmAbreComanda;
    platform::db::Query adqImpAutCupQor;
    // The tab's insert that reads the receipt mark itself; head and tab in one
    // statement (PostgreSQL).
    platform::db::Command acmAbreComandaMarcada, acmGravaPedido;
    // ---- order maintenance
    platform::db::Command acmCancItComandaVen, acmCancComandaVen, acmCancVendaRest,
        acmCancMovCaixaDlv, acmUpdEndEntr;
    platform::db::Query adqVerificaStatus2, adqVerificaStatus;
    platform::db::Command acmUpdComandaAux, acmUpdDataEntrega, acmUpdDataHoraEntrega,
        acmUpdComandaVen, acmUpdOrigemPed, acmUpdNumPed;
    platform::db::Query adqValPedExiste;
    platform::db::Command acmUpdItComandaVen;
    // ---- payments
    platform::db::Query adqBuscaPagamento, adqTotalVenda, adqTotalPagto;
    platform::db::Command acmAlteraTroco;
    platform::db::Query adqTipoRece;
    platform::db::Command acmCriaMovCaixaDlv;
    platform::db::Query adqMaxMovCaixaDlv;
    platform::db::Command acmCriaMovCaixaEnc;
    // ---- quantity discounts
    platform::db::Query adqSubGrProd, adqDescQtdeSub;
    platform::db::Command acmUpdDescQtdeSub;
    // ---- consumer credit
    platform::db::Query adqParaVend;
    platform::db::Command acmCriaMovCaixa, acmInsEXTRATOCONS;
    platform::db::Query adqMinDtMovExtCons, adqFamiliaSaldo;
    // The balance procedure; one call for every engine of ours (SQLite runs a
    // registered routine under the same name).
    platform::db::StoredProc ads_Atualiza_Saldo_Cons_Fkb;

    // ---- dialect stores
    host::TADOSqlStorage assBaixaTConsumid, assHistoricoVendas, assHistItemVenda,
        assHistoricoPed, assHistItemPed, assEnderecos, assTodosCons, assStatusCons, assDsComanda,
        assUpdDataEntrega, assUpdDataHoraEntrega, assTotalVenda, assTipoRece, adsInsEXTRATOCONS;

    // Order and tab numbers this till reserved; dropped at every connect.
    host::ReservedNumbers numerosReservados;

    // ---- buffers for packets handed in, and the result row of order recording
    platform::ClientDataSet cdsEndereco, cdsMovCaixa, cdsMovCaixa2, cdsRetorno;

    // Component lookup by name (nullptr when there is none).
    platform::db::Query* findQuery(const std::string& name);
    platform::db::Command* findCommand(const std::string& name);
    host::TADOSqlStorage* findStore(const std::string& name);

private:
    void registerComponents();
    void loadStatementTexts();
    std::map<std::string, platform::db::Query*> queries_;
    std::map<std::string, platform::db::Command*> commands_;
    std::map<std::string, host::TADOSqlStorage*> stores_;
};

// The one instance; empty until the screen's start-up creates it.
extern TrdmVendas* rdmVendas;

namespace service {
// The instance for a function's body: a call before the instance exists fails
// with a clear error (inside a guard it becomes the failure text) instead of
// reaching through an empty pointer.
TrdmVendas& instance();
}  // namespace service
