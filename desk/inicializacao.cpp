// The order screen's start-up: one run of the desk is prepared from the
// host's parameters, the till's parameter file and cached files, the data
// service and, when the host named an order or a telephone with a consumer,
// the identification of that consumer.
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <stdexcept>

#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/failure.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/packetfile.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

namespace desk {
namespace {

namespace fs = std::filesystem;
using platform::ClientDataSet;
using platform::Variant;

constexpr const char* kUnidade = "Cli_Ped04700";

bool existe(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Reads the keys of the till's parameter file from its current record.
class LeitorParametros {
  public:
    LeitorParametros(ClientDataSet& dataSet, std::string file)
        : ds_(dataSet), file_(std::move(file)) {}

  private:
    platform::Field& campo(const char* key) {
        platform::Field* f = ds_.findField(key);
        if (!f)
            throw std::runtime_error("O arquivo de parâmetros " + file_ + " não tem a chave " + key + ".");
        return *f;
    }
    template <class F>
    auto converte(const char* key, F&& read) {
        platform::Field& f = campo(key);
        try {
            return read(f);
        } catch (const std::exception& e) {
            throw host::EDetailedFailure("O arquivo de parâmetros " + file_ +
                                             " tem na chave " + key + " um valor que não pode ser lido.",
                                         e.what());
        }
    }

  public:
    std::string texto(const char* key) { return campo(key).asString(); }
    bool booleano(const char* key) { return converte(key, [](platform::Field& f) { return f.asBoolean(); }); }
    int inteiro(const char* key) {
        return static_cast<int>(converte(key, [](platform::Field& f) { return f.asInteger(); }));
    }
    platform::DateTime dataHora(const char* key) {
        return converte(key, [](platform::Field& f) { return f.asDateTime(); });
    }


  private:
    ClientDataSet& ds_;
    std::string file_;
};

// Loads a till file; a damaged one is named, with what is wrong in the detail.
void carregaPacote(ClientDataSet& ds, const fs::path& path) {
    try {
        ds.loadFromFile(path.string());
    } catch (const platform::EPacketFileError& e) {
        throw host::EDetailedFailure("O arquivo do caixa " + path.string() + " está danificado.",
                                     e.what());
    }
}

std::runtime_error semColuna(const fs::path& path, const std::string& column) {
    return std::runtime_error("O arquivo do caixa " + path.string() + " não tem a coluna " +
                              column + ".");
}

// Loads a till file into its data set; the columns the data set declares must
// be in the file.
void carregaArquivo(ClientDataSet& ds, const fs::path& path) {
    carregaPacote(ds, path);
    for (const platform::FieldDef& def : ds.fieldDefs())
        if (!ds.findField(def.name)) throw semColuna(path, def.name);
}

std::string campoDoArquivo(ClientDataSet& ds, const char* name, const fs::path& path) {
    platform::Field* f = ds.findField(name);
    if (!f) throw semColuna(path, name);
    return f->asString();
}

}  // namespace

void TfrmPedido::InicializaForm(const platform::VariantArray& params, int lastIndex) {
    // A private copy of the parameters.
    const platform::VariantArray parametros = params;

    // The data service, created when absent, and its connection.
    if (!rdmVendas) rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.setConnected(true);

    // Result fields and flags.
    for (size_t i = 1; i <= 7; ++i) FRetorno[i].clear();
    FRetornoFlag = false;
    FFechaTela = false;
    FTrataTelefone = true;
    FEditandoConsumidor = false;
    FIdRetBalLoja = "N";

    // Host parameters 0 to 5 as texts. A parameter the host did not pass
    // reads as empty (the host has no value for it).
    const int ultimo = std::min<int>(lastIndex, static_cast<int>(parametros.size()) - 1);
    auto parametro = [&](int i) { return i <= ultimo ? parametros[static_cast<size_t>(i)].asString() : std::string(); };
    FNrVendaRest = parametro(0);
    FTelefoneParam = parametro(1);
    FDsComandaParam = parametro(2);
    FNrComandaParam = parametro(3);
    FCdConsumidorParam = parametro(4);
    FIdTipoPedido = parametro(5);

    // Captions that start empty.
    for (Label* l : {lblNrPedido, lblReferencia, lblResidencial, lblComercial, lblCelular,
                      lblTempoEntrega, lblMensagemTroco})
        l->setCaption("");

    // Size and, on a display smaller than the screen, a position that
    // overhangs both sides equally (the division truncates toward zero).
    setFixedSize(kLargura, kAltura);
    host::DisplaySize tela{0, 0};
    if (host::hostServices() && host::hostServices()->shell) tela = host::hostShell().displaySize();
    if ((tela.width <= 0 || tela.height <= 0) && QGuiApplication::primaryScreen()) {
        const QSize s = QGuiApplication::primaryScreen()->size();
        tela = {s.width(), s.height()};
    }
    if (tela.width < kLargura || tela.height < kAltura)
        move((tela.width - kLargura) / 2, (tela.height - kAltura) / 2);

    // The till's parameter file.
    const fs::path pasta = host::hostShell().programFolder();
    const fs::path arquivoParametros = pasta / "PARAMETROSQOR.CDS";
    if (existe(arquivoParametros)) {
        carregaPacote(cdsParametrosQor, arquivoParametros);
        LeitorParametros p(cdsParametrosQor, arquivoParametros.string());
        FCor1 = p.inteiro("INCOR1");
        FCor2 = p.inteiro("INCOR2");
        FCor3 = p.inteiro("INCOR3");
        FCor4 = p.inteiro("INCOR4");
        FCor5 = p.inteiro("INCOR5");
        FCor6 = p.inteiro("INCOR6");
        FNrConfTela = p.texto("NRCONFTELA");
        FCdLoja = p.texto("CDLOJA");
        FNmLoja = p.texto("NMLOJA");
        FCdCliente = p.texto("CDCLIENTE");
        FCdCCusClie = p.texto("CDCCUSCLIE");
        FCdTipoCons = p.texto("CDTIPOCONS");
        FIdControProd = p.texto("IDCONTROPROD");
        FCdCaixa = p.texto("CDCAIXA");
        FCdFilial = p.texto("CDFILIAL");
        FIdEsquema = p.texto("IDESQUEMA");
        FDsLogoTela = p.texto("DSLOGOTELA");
        FUtilizaImpFis = p.booleano("UTILIZAIMPFIS");
        FSistemaMolbrastic = p.booleano("SISTEMAMOLBRASTIC");
        FSistemaQorNfce = p.booleano("SISTEMAQORNFCE");
        FIdTipoGaveta = p.texto("IDTIPOGAVETA");
        FCtCancItemGen = p.inteiro("ctCancItemGen");
        FSistemaQorSat = p.booleano("SISTEMAQORSAT");
        FIdTipoImpNf3 = p.texto("IDTIPOIMPNF3");
        FCdPortImpNf3 = p.texto("CDPORTIMPNF3");
        FIdVerGavetaNFis = p.texto("IDVERGAVETANFIS");
        FIdZeraPedDlvMen = p.texto("IDZERAPEDDLVMEN");
        FIdTratTaxaEntr = p.texto("IDTRATTAXAENTR");
        FIdExtConsCentral = p.texto("IDEXTCONSCENTRAL");
        FDtAberCaix = p.dataHora("DTABERCAIX");
        FDsEndeFili = p.texto("DSENDEFILI");
        FNmMunicipioFili = p.texto("NMMUNICIPIOFILI");
        FCdInscMuniFili = p.texto("CDINSCMUNIFILI");
        FIdUtilTef = p.texto("IDUTILTEF");
        FIdImprCupTefRed = p.texto("IDIMPRCUPTEFRED");
        FIdImprTef = p.texto("IDIMPRTEF");
        FNmFilial = p.texto("NMFILIAL");
        FIdPerCadConsFCxa = p.texto("IDPERCADCONSFCXA");
        FIdPerEdtConsFCxa = p.texto("IDPEREDTCONSFCXA");
    }

    // The cached master-data files, each optional.
    const fs::path cadastros = pasta / "Dados" / "Cadastros";
    const std::pair<const char*, ClientDataSet*> arquivos[] = {
        {"AliqImpFis.cds", &cdsAliqImpFisRev}, {"Cad_Cliente.cds", &cdsCliente},
        {"ConfTipoRece.cds", &cdsConfTipoRece}, {"EcfCaixa.cds", &cdsECFCaixa},
        {"DataMovimento.cds", &cdsDataMovimento}, {"ControleAcess.cds", &cdsControleAcess},
    };
    for (const auto& [nome, ds] : arquivos) {
        const fs::path caminho = cadastros / nome;
        if (!existe(caminho)) continue;
        carregaArquivo(*ds, caminho);
        if (ds == &cdsDataMovimento) {
            if (!ds->findField("DATAMOVIMENTO")) throw semColuna(caminho, "DATAMOVIMENTO");
            FDataMovimento = ds->fieldByName("DATAMOVIMENTO").asDateTime();
        } else if (ds == &cdsControleAcess) {
            FCdOperador = campoDoArquivo(*ds, "CDOPERADOR", caminho);
            FNmOperador = campoDoArquivo(*ds, "NMOPERADOR", caminho);
        }
    }

    // The till's own logo, when its file exists and is a picture.
    if (!FDsLogoTela.empty() && existe(FDsLogoTela)) {
        QPixmap logo;
        if (logo.load(QString::fromStdString(FDsLogoTela))) {
            imgLogo->setStretch(false);
            imgLogo->setPicture(logo);
            imgLogoPadrao->setPicture(logo);
        }
    }

    // Origin of the orders taken at this desk.
    FIdOrigemPadrao = "DLV_QOR";

    // Edition picture.
    if (FSistemaMolbrastic)
        imgCorvane->setPicture(imgMolbrastic->picture());
    else if (FSistemaQorNfce || FSistemaQorSat)
        imgCorvane->setPicture(ImgQorNFCe->picture());
    else
        imgCorvane->setPicture(imgZentalo->picture());

    // The grids keep their default colours (the frame sets no others).

    // The client of the order the host named. A failure of the look-up
    // is reported and ends the start-up instead of being taken for a client.
    const Variant cliente = getCliDlv(FNrVendaRest);
    if (cliente.isText() && !cliente.asString().empty() && !rdmVendas->adqCliDlv.active())
        host::MensagemMetodo(cliente, true, 0, "getCliDlv", kUnidade, FNrVendaRest, FIdEsquema);
    FCdCliente = cliente.asString();

    // The consumer list of the branch.
    adqConsumidor = GetTodosCons(
        FCdFilial,
        host::iif(host::EmptyString(FCdConsumidorParam), Variant("T"), Variant(FCdConsumidorParam))
            .asString(),
        host::iif(host::EmptyString(FCdCliente), Variant("T"), Variant(FCdCliente)).asString());

    // The store that takes new orders.
    FCdLojaPedido = FCdLoja;

    // The branch address.
    if (!cdsEndeFili.active() || cdsEndeFili.isEmpty()) {
        const Variant endereco =
            host::MensagemMetodo(getEndeFili(), true, 0, "getEndeFili", kUnidade, "", FIdEsquema);
        cdsEndeFili.setData(endereco.asPacket());
    }

    // The telephone the host gave; the box's change behaviour masks it.
    defineTextoTelefone(FTelefoneParam);

    // An order, or a telephone with a consumer: identify the consumer.
    if (!FNrVendaRest.empty() || (!FTelefoneParam.empty() && !FCdConsumidorParam.empty())) {
        ValidaConsumidor(host::SoNumerosStr(edtTelefone->text().toStdString()), FCdConsumidorParam,
                         "");
        if (cdsHistoricoVendas.active()) {
            cdsHistoricoVendas.locate("CDFILIAL;NRVENDAREST",
                                      Variant(platform::VariantArray{Variant(FCdFilial),
                                                                     Variant(FNrVendaRest)}),
                                      platform::LocateOptions{true, false});
            // The row change has listed the payments of the order it made
            // current; an empty history had no row change.
            if (cdsHistoricoVendas.isEmpty()) PreencheMovCaixa();
        } else {
            FFechaTela = true;
            dxfSairClick();
        }
        if (cdsHistoricoVendas.active() && !cdsHistoricoVendas.isEmpty() &&
            cdsHistoricoVendas.fieldByName("IDSTCOMANDA").asString() == "P") {
            for (QWidget* b : std::initializer_list<QWidget*>{
                     dxfPesqCons, sbtEditarConsumidor, sbtEndEntrega, sbtHistoricoEndereco,
                     dxfHistoricoPedidos, dxfAlterarPedido, dxfCancelarProduto, sbtNovoCons,
                     dxfRecebimento, dxfDataEntrega, dxfNovoPedido, dxfTelefone})
                b->setEnabled(false);
        }
    }

    // Button states.
    ControleBotoes();

    // Delivery date of the current order, outside scheduled-order mode.
    if (FIdTipoPedido != "E") {
        auto campo = [&](const char* name) {
            return cdsHistoricoVendas.active() && !cdsHistoricoVendas.isEmpty()
                       ? cdsHistoricoVendas.fieldByName(name).asString()
                       : std::string();
        };
        const std::string agendada = campo("DTHRAGENDADA");
        lblDtEntrega->setCaption(!agendada.empty() ? agendada : campo("DTENTREGA"));
    }

    // The origins the attendant can choose.
    PreencheOrigensPedidos();
}

}  // namespace desk
