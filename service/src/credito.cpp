// Prepaid consumer credit: the till's cash movements and balance-statement
// lines of one purchase, the balance update after it, and the monthly log.
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "door_checks.h"
#include "host/consiste.h"
#include "host/proxcodigo.h"
#include "host/services.h"
#include "platform/data/format.h"
#include "service/exports.h"
#include "service/statements.h"
#include "shared_writes.h"

namespace {

using namespace service::writes;

// Purchases of this balance family are written as cash movements only: setGravaCompCred gives them
// no statement line and no balance update.
const char* const kFamiliaRecarga = "RECARGATORVALINE";

// Stops right after CDFAMILISALD's value so that each engine's own clock expression can be put in
// as DTMOVEXTCONS, the fourth column.
const char* const kCamposExtrato =
    "INSERT INTO EXTRATOCONS (CDCLIENTE, CDCONSUMIDOR, CDFAMILISALD, DTMOVEXTCONS, NRSEQMOVEXT,"
    " CDTIPORECE, IDTPMOVEXT, DSOPEEXTCONS, VRMOVEXTCONS, VRSALDCONEXT, CDFILIAL, CDCAIXA,"
    " NRSEQVENDA, DTABERCAIX, NRDEPOSICONS, NRSEQMOVCAIXA) VALUES (:CDCLIENTE, :CDCONSUMIDOR,"
    " :CDFAMILISALD, ";
// Takes up the value list after the clock. Its order must stay that of the columns from
// NRSEQMOVEXT on, because SQL pairs the two lists by position.
const char* const kValoresExtrato =
    ", :NRSEQMOVEXT, :CDTIPORECE, :IDTPMOVEXT, :DSOPEEXTCONS, :VRMOVEXTCONS, :VRSALDCONEXT,"
    " :CDFILIAL, :CDCAIXA, :NRSEQVENDA, :DTABERCAIX, :NRDEPOSICONS, :NRSEQMOVCAIXA)";

// The parameter names here are the ones setGravaCompCred and EvoluiSaldo bind, so a renamed
// parameter has to change in both places. Only the statement-line insert needs a text for each
// engine, because of its clock.
const service::StatementTexts textos{
    {"adqParaVend",
     "SELECT CDCLIENTE, IDORIGVENDA, CDTABEPREC, IDALTPRECO, CDGRPRODPDV, IDUTSUBTCONS, CDCCUSCLIE,"
     " IDUTCONFCADCONS FROM PARAVEND WHERE CDFILIAL = :P_CDFILIAL"},
    {"acmCriaMovCaixa",
     "INSERT INTO MOVCAIXA (CDFILIAL, CDCAIXA, DTABERCAIX, NRSEQUMOVI, NRSEQUMOVIMSDE, "
     "IDTIPOMOVIVE,"
     " DSMOVIVEND, VRMOVIVEND, NRSEQVENDA, CDTIPORECE, DTHRINCMOV, NMTIPORECEORIG, CDCLIENTE,"
     " DTMOVIMCAIXA, CDAGECHEQVEN, CDBANCHEQVEN, CDCNTCHEQVEN, NRCHEQUEVEND, NRCARTBANCO,"
     " CDNSUHOSTTEF, VRMOVIVEOUT, VRCOTINDOUT, DTDEPCHEQVEN, NRSERCAIXADOCNF, NRSEQCAIXADOCNF)"
     " VALUES (:CDFILIAL, :CDCAIXA, :DTABERCAIX, :NRSEQUMOVI, :NRSEQUMOVIMSDE, :IDTIPOMOVIVE,"
     " :DSMOVIVEND, :VRMOVIVEND, :NRSEQVENDA, :CDTIPORECE, :DTHRINCMOV, :NMTIPORECEORIG, "
     ":CDCLIENTE,"
     " :DTMOVIMCAIXA, :CDAGECHEQVEN, :CDBANCHEQVEN, :CDCNTCHEQVEN, :NRCHEQUEVEND, :NRCARTBANCO,"
     " :CDNSUHOSTTEF, :VRMOVIVEOUT, :VRCOTINDOUT, :DTDEPCHEQVEN, NULL, NULL)"},
    // The line's moment is the database's own clock, to the second.
    {"acmInsEXTRATOCONS", "adsInsEXTRATOCONS",
     std::string(kCamposExtrato) + "DATETIME('now', 'localtime')" + kValoresExtrato,
     std::string(kCamposExtrato) + "DATE_TRUNC('second', LOCALTIMESTAMP)" + kValoresExtrato},
    {"adqMinDtMovExtCons",
     "SELECT MIN(DTMOVEXTCONS) AS DTMOVEXTCONS FROM EXTRATOCONS"
     " WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR"},
    {"adqFamiliaSaldo",
     "SELECT CDFAMILISALD FROM FAMSALDOFILI WHERE CDFILIAL = :P_CDFILIAL ORDER BY CDFAMILISALD"},
};

// A card number never reaches the log whole: only its last four characters.
std::string mascaraCartao(const std::string& numero) {
    // A number of four characters or fewer becomes all asterisks, since its last four would be the
    // whole of it: "1234" gives "****", while 16 digits give 12 asterisks and the last four.
    const size_t visiveis = 4;
    if (numero.size() <= visiveis) return std::string(numero.size(), '*');
    return std::string(numero.size() - visiveis, '*') + numero.substr(numero.size() - visiveis);
}

// Collects the values to bind and logs each one as "NAME: value", in binding order.
class LoggedValues {
  public:
    void texto(const std::string& nome, const std::string& valor) {
        add(Parameter::text(nome, valor), valor);
    }
    void textoLog(const std::string& nome, const std::string& valor, const std::string& log) {
        add(Parameter::text(nome, valor), log);
    }
    void numero(const std::string& nome, double valor) {
        add(Parameter::number(nome, valor), platform::FloatToStr(valor));
    }
    void numeroLog(const std::string& nome, double valor, const std::string& log) {
        add(Parameter::number(nome, valor), log);
    }
    void data(const std::string& nome, const DateTime& valor) {
        add(Parameter::dateTime(nome, valor), platform::DateTimeToStr(valor));
    }
    void semLog(Parameter valor) { values_.push_back(std::move(valor)); }
    const service::Values& values() const { return values_; }

  private:
    void add(Parameter valor, const std::string& log) {
        LogCompraCred(valor.name + ": " + log);
        values_.push_back(std::move(valor));
    }
    service::Values values_;
};

// The log lives in the program folder: the host's setting, or the folder of
// the running executable when the host gives none.
std::filesystem::path pastaDoLog() {
    host::HostServices* servicos = host::hostServices();
    if (servicos && servicos->shell) {
        const std::string pasta = servicos->shell->programFolder();
        if (!pasta.empty()) return std::filesystem::path(pasta);
    }
    // The error_code form does not throw: where the link cannot be read, the log goes to the
    // current directory instead of failing the purchase.
    std::error_code erro;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", erro);
    return erro ? std::filesystem::current_path() : exe.parent_path();
}

std::string proximoNumero(const std::string& numero, int largura) {
    if (numero.empty())
        throw std::runtime_error("Sem número de movimento de caixa para a compra de crédito.");
    return zeroPadded(Variant(numero).asInteger() + 1, largura);
}

}  // namespace

// Appends one line to the month's file, LogCompraCred0325.txt for March 2025, opening and closing
// it on each call so that the lines already written survive a later crash of the program. Throws
// when the file cannot be opened or written.
void LogCompraCred(const std::string& mensagem) {
    // One reading of the clock serves both the file name and the line, so a line written as the
    // month turns still lands in the file of its own date.
    const DateTime agora = DateTime::now();
    const std::filesystem::path arquivo =
        pastaDoLog() / ("LogCompraCred" + platform::FormatDateTime("mmyy", agora) + ".txt");
    std::ofstream out(arquivo, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("Não foi possível abrir o log " + arquivo.string());
    out << platform::DateTimeToStr(agora) << " - " << mensagem << "\n";
    // Closed before the test because buffered text may reach the disk only now, and a full disk
    // would show up only here.
    out.close();
    if (!out) throw std::runtime_error("Não foi possível gravar o log " + arquivo.string());
}

void EvoluiSaldo(const std::string& cdCliente, const std::string& cdConsumidor,
                 const std::string& cdFilial, const DateTime& dtInicio) {
    service::door::require(service::door::EvoluiSaldo(cdCliente, cdConsumidor, cdFilial));
    Query& familias = service::run(service::instance().adqFamiliaSaldo,
                                   {Parameter::text("P_CDFILIAL", cdFilial)});
    // Both engines of ours call the procedure by the same name and arguments
    // (SQLite runs a registered routine), so one component serves them.
    platform::db::StoredProc& proc = service::instance().ads_Atualiza_Saldo_Cons_Fkb;
    for (familias.first(); !familias.eof(); familias.next()) {
        service::run(proc, {Parameter::text("P_CDCLIENTE", cdCliente),
                            Parameter::text("P_CDCONSUMIDOR", cdConsumidor),
                            Parameter::text("P_CDFAMILISALD",
                                            familias.fieldByName("CDFAMILISALD").asString()),
                            Parameter::dateTime("P_DTINIEVOLUCAO", dtInicio)});
    }
}

Variant setGravaCompCred(const Variant& movimentos, const std::string& cdFilial,
                         const std::string& cdCaixa, const std::string& cdCliente,
                         const std::string& cdConsumidor, const std::string& cdFamiliSald,
                         const std::string& nrDeposiCons, const std::string& idSemSaldo,
                         const std::string& idSaldoHost, const DateTime& dtAberCaix,
                         const DateTime& dtMovimCaixa) {
    if (const auto recusa =
            service::door::setGravaCompCred(movimentos, cdFilial, cdCaixa, cdCliente, cdConsumidor,
                                            cdFamiliSald, nrDeposiCons, idSemSaldo, idSaldoHost)) {
        try {
            LogCompraCred("Recusado: " + *recusa);
        } catch (const std::exception&) {
        }
        return Variant(false);
    }
    Variant result(true);
    LogCompraCred("-------- Inicio da setGravaCompCred - Encomenda --------");
    bool gravada = false;
    std::string etapa = "carga dos movimentos";
    try {
        ClientDataSet& linhas = service::instance().cdsMovCaixa;
        loadBuffer(linhas, movimentos);
        LogCompraCred("cdsMovCaixa.Data := P_MOVCAIXA");

        etapa = "numeração dos movimentos";
        std::string nrMov;
        {
            host::TdtmQorProxCodigo numeracao(connection());
            LogCompraCred("Criou a proximo codigo");
            LogCompraCred("PrxMovCaixa " + cdFilial + cdCaixa +
                          platform::DateTimeToStr(dtAberCaix));
            try {
                nrMov = numeracao.PrxMovCaixa(cdFilial, cdCaixa, dtAberCaix,
                                              linhas.active() ? linhas.recordCount() : 0);
            } catch (const std::exception& e) {
                result = Variant(service::failureText(e, service::FailureText::Composed));
            }
        }

        etapa = "gravação dos movimentos";
        service::instance().StartTrans();
        LogCompraCred("StartTrans");
        Query& paraVend = service::run(service::instance().adqParaVend,
                                       {Parameter::text("P_CDFILIAL", cdFilial)});
        const std::string clientePadrao =
            paraVend.isEmpty() ? std::string() : paraVend.fieldByName("CDCLIENTE").asString();
        LogCompraCred("Executou adqParaVend");

        const bool recarga = cdFamiliSald == kFamiliaRecarga;
        std::string nrExtrato = "001";
        LogCompraCred("*** Inicio do salvamento no banco ***");
        if (linhas.active()) {
            for (linhas.first(); !linhas.eof(); linhas.next()) {
                if (nrMov.empty())
                    throw std::runtime_error(
                        "Sem número de movimento de caixa para a compra de crédito.");
                LogCompraCred("Passagem de parametros para o acmCriaMovCaixa");
                const double valor = linhas.fieldByName("VRMOVIVEND").asFloat();
                LoggedValues mov;
                mov.texto("CDFILIAL", cdFilial);
                mov.texto("CDCAIXA", cdCaixa);
                mov.data("DTABERCAIX", dtAberCaix);
                mov.texto("NRSEQUMOVI", nrMov);
                mov.semLog(Parameter::text("NRSEQUMOVIMSDE", nrMov));
                mov.texto("IDTIPOMOVIVE", fieldText(linhas, "IDTIPOMOVIVE"));
                mov.texto("DSMOVIVEND",
                          recarga ? "RECARGA TORVALINE" : fieldText(linhas, "DSMOVIVEND"));
                mov.numero("VRMOVIVEND", valor);
                mov.textoLog("NRSEQVENDA", "", "vazio");
                mov.texto("CDTIPORECE", fieldText(linhas, "CDTIPORECE"));
                platform::Field& incluido = linhas.fieldByName("DTHRINCMOV");
                if (incluido.isNull())
                    mov.semLog(Parameter::null("DTHRINCMOV"));
                else
                    mov.data("DTHRINCMOV", incluido.asDateTime());
                mov.texto("NMTIPORECEORIG", fieldText(linhas, "NMTIPORECEORIG"));
                mov.texto("CDCLIENTE", cdCliente.empty() ? clientePadrao : cdCliente);
                mov.data("DTMOVIMCAIXA", dtMovimCaixa);
                mov.texto("CDAGECHEQVEN", fieldText(linhas, "CDAGECHEQVEN"));
                mov.texto("CDBANCHEQVEN", fieldText(linhas, "CDBANCHEQVEN"));
                mov.texto("CDCNTCHEQVEN", fieldText(linhas, "CDCNTCHEQVEN"));
                mov.texto("NRCHEQUEVEND", fieldText(linhas, "NRCHEQUEVEND"));
                const std::string cartao = fieldText(linhas, "NRCARTBANCO");
                mov.textoLog("NRCARTBANCO", cartao, mascaraCartao(cartao));
                mov.texto("CDNSUHOSTTEF", fieldText(linhas, "CDNSUHOSTTEF"));
                mov.numero("VRMOVIVEOUT", linhas.fieldByName("VRMOVIVEOUT").asFloat());
                mov.numero("VRCOTINDOUT", linhas.fieldByName("VRCOTINDOUT").asFloat());
                if (!fieldText(linhas, "DTDEPCHEQVEN").empty())
                    mov.data("DTDEPCHEQVEN", linhas.fieldByName("DTDEPCHEQVEN").asDateTime());
                else
                    mov.semLog(Parameter::null("DTDEPCHEQVEN"));
                service::run(service::instance().acmCriaMovCaixa, mov.values());
                LogCompraCred("Executa acmCriaMovCaixa");

                const std::string dsOpe = fieldText(linhas, "DSOPEEXTCONS");
                const std::string descricao =
                    dsOpe.empty() ? "QOR - Crédito Caixa " + cdCaixa : dsOpe + " " + cdCaixa;
                if (!recarga) {
                    LogCompraCred("Passagem de parametros para o acmInsEXTRATOCONS");
                    const double arredondado =
                        platform::StrToFloat(platform::FormatFloat("0.00", valor));
                    LoggedValues ext;
                    ext.texto("CDCLIENTE", cdCliente);
                    ext.texto("CDCONSUMIDOR", cdConsumidor);
                    ext.texto("CDFAMILISALD", cdFamiliSald);
                    ext.texto("NRSEQMOVEXT", nrExtrato);
                    ext.texto("CDTIPORECE", fieldText(linhas, "CDTIPORECE"));
                    ext.texto("IDTPMOVEXT", "C");
                    ext.texto("DSOPEEXTCONS", descricao);
                    ext.numeroLog("VRMOVEXTCONS", arredondado, platform::FloatToStr(valor));
                    ext.numeroLog("VRSALDCONEXT", arredondado, platform::FloatToStr(valor));
                    ext.texto("CDFILIAL", cdFilial);
                    ext.texto("CDCAIXA", cdCaixa);
                    ext.textoLog("NRSEQVENDA", "", "vazio");
                    ext.data("DTABERCAIX", dtAberCaix);
                    ext.texto("NRDEPOSICONS", nrDeposiCons);
                    ext.texto("NRSEQMOVCAIXA", nrMov);
                    service::run(service::instance().acmInsEXTRATOCONS, ext.values());
                    LogCompraCred("Executa acmInsEXTRATOCONS");
                    LogCompraCred("***");
                }
                nrMov = proximoNumero(nrMov, 10);
                nrExtrato = zeroPadded(Variant(nrExtrato).asInteger() + 1, 3);
            }
        }

        etapa = "CommitTrans";
        service::instance().CommitTrans();
        gravada = true;
        LogCompraCred("CommitTrans");

        if (!recarga && idSemSaldo != "S") {
            etapa = "adqMinDtMovExtCons";
            Query& minimo = service::run(service::instance().adqMinDtMovExtCons,
                                         {Parameter::text("P_CDCLIENTE", cdCliente),
                                          Parameter::text("P_CDCONSUMIDOR", cdConsumidor)});
            const DateTime inicio = minimo.isEmpty()
                                        ? DateTime()
                                        : asDateTime(minimo.fieldByName("DTMOVEXTCONS").value());
            if (idSaldoHost == "S") {
                etapa = "AtuSaldoExtCons";
                host::hbq00002().AtuSaldoExtCons(cdFilial, cdCliente, cdConsumidor);
            } else {
                LogCompraCred("Executou o adqMinDtMovExtCons parametros: Cliente " + cdCliente +
                              " Consumidor " + cdConsumidor);
                etapa = "EvoluiSaldo";
                EvoluiSaldo(cdCliente, cdConsumidor, cdFilial, inicio);
                LogCompraCred("Executou a EvoluiSaldo");
            }
            minimo.close();
            LogCompraCred("adqMinDtMovExtCons.Close");
        }
        etapa = "registro no log";
        LogCompraCred("-------- Finalizando Compra Credito - Encomenda --------");
        LogCompraCred("");
    } catch (const std::exception&) {
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(false);
        try {
            // After the commit the purchase is stored: say so, so that nobody
            // records it a second time.
            LogCompraCred(gravada ? "Except : Result recebe False - compra GRAVADA (CommitTrans "
                                    "feito); falhou a etapa " +
                                        etapa + "; não gravar de novo"
                                  : "Except : Result recebe False");
        } catch (const std::exception&) {
        }
    }
    return result;
}
