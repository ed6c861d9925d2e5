#pragma once
// The order screen: the telephone attendant's desk. One class, one source
// group per behaviour area; this header holds every control, data set and
// field of the screen context, and the methods of each area under its own
// section marker below.
//
// Controls keep their component names (also as object names, so tests find
// them with findChild). Captions are UTF-8 texts.
//
// Handlers are wired to their controls by name in the frame (tfrmpedido.cpp);
// an area only defines them. Handlers of areas not built yet are defined in
// pendentes.cpp: they do nothing. An area that lands moves its handlers out
// of that file into its own.
#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <string>

#include "desk/componentes.h"
#include "desk/dataset_model.h"
#include "host/messages.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datetime.h"
#include "platform/data/variant.h"

class QLineEdit;
class QTableView;
class QFrame;
class QPainter;
class QStyleOptionViewItem;

namespace desk {

class TfrmPedido : public QDialog {
    Q_OBJECT
  public:
    // Width and height of the screen, in pixels.
    static constexpr int kLargura = 798;
    static constexpr int kAltura = 598;

    explicit TfrmPedido(QWidget* parent = nullptr);
    ~TfrmPedido() override;

    // Command handlers are virtual so that a test can watch which command a
    // key or button runs.

    // Runs a command: a failure is shown with its own text (kind 3), a silent
    // abort (platform::EAbort) ends it without a message. Every button, key
    // and event handler of the screen runs through here.
    void executaComando(const std::function<void()>& command);

    // ======================================================================
    // Controls
    // ======================================================================

    // --- consumer area
    Rotulo* lblTelefone;            // "Telefone"
    QLineEdit* edtTelefone;         // at most 13 characters, masked "(99)999999999"
    BotaoComando* dxfTelefone;      // "F7": the host's numeric keypad
    Rotulo* lblConsumidor;          // "Consumidor"
    BotaoTexto* bldNmCons;          // consumer name; empty: no consumer on screen
    Rotulo* lblTit_Residencial;     // "Residencial"
    Rotulo* lblResidencial;         // NRTELECONS
    Rotulo* lblTit_Comercial;       // "Comercial"
    Rotulo* lblComercial;           // NRTELE2CONS
    Rotulo* lblTit_Celular;         // "Celular"
    Rotulo* lblCelular;             // NRCELULARCONS
    Rotulo* lblMensagemAniversario; // "Aniversariante do Mês", hidden
    Rotulo* lblMensagemData;        // birth date, hidden
    Rotulo* lblNRCONTATOCON;        // contact number of the order, hidden

    // --- address area
    Rotulo* lblEndereco;      // "Endereço"
    BotaoTexto* bldEndereco;
    Rotulo* lblTit_Numero;    // "Nº."
    BotaoTexto* bldNumero;
    Rotulo* lblBairro;        // "Bairro"
    BotaoTexto* bldBairro;
    Rotulo* lblCidade;        // "Cidade"
    BotaoTexto* bldMunicipio;
    Rotulo* lblTit_Compl;     // "Compl."
    BotaoTexto* bldComplemento;
    Rotulo* lblCep;           // "CEP"
    BotaoTexto* bldCep;
    Rotulo* lblTit_ref;       // "Ref."
    Rotulo* lblReferencia;

    // --- order header: number, delivery date, fulfilment mode
    Rotulo* lblNrPedido;       // "Pedido Nr. 123" / "Encomenda 7"
    Rotulo* lblDataEntregue;   // "Data da Entrega"
    Rotulo* lblDtEntrega;
    Forma* bvlTiecketB;        // frame of the counter-pickup box
    Imagem* imgRetBalc;
    Rotulo* lblRetBalcao;      // "Retirar no Balcão"
    Forma* bvlComeLocal;       // frame of the eat-in box
    Imagem* imgComeLocal;
    Rotulo* lblComeLocal;      // "Comer no local"
    Imagem* imgMarcado;        // hidden: the ticked picture
    Imagem* imgClear;          // hidden: the empty picture (none)

    // --- amounts
    Rotulo* lblTit_VrPedido;     // "Valor Pedido"
    Rotulo* lblValorPedido;
    Rotulo* lblDescTxEnt;        // "Taxa Entrega"
    Rotulo* lblValorEntrega;
    Rotulo* lblDescTimeEnt;      // "Tempo de Entrega"
    Rotulo* lblTempoEntrega;
    Rotulo* lblTit_VrDesconto;   // "Vr. Desconto"
    Rotulo* lblValorDesconto;
    Rotulo* lblDescTotal;        // "Total"
    Rotulo* lblMensagemValorTotal;

    // --- history grids
    BotaoComando* dxfRolaCima;   // circular, no caption
    QTableView* dbgHistorico;    // orders of the consumer (cell selection)
    QTableView* dbgHistoricoItens;  // items of the current order (row selection)
    BotaoComando* dxfRolaBaixo;
    DataSetModel* dtsHistoricoVendas;
    DataSetModel* dtsHistItemVendas;
    GridDelegate* dbgHistoricoDesenho;
    GridDelegate* dbgHistoricoItensDesenho;

    // --- payment panel
    QFrame* panRecebimento;
    QTableView* dbgRecebe;
    DataSetModel* dtsMovCaixa;
    GridDelegate* dbgRecebeDesenho;
    Rotulo* lblTit_Troco;       // "Troco"
    Rotulo* lblMensagemTroco;

    // --- command buttons (captions carry their keys)
    BotaoComando* dxfPesqCons;
    BotaoComando* sbtEditarConsumidor;
    BotaoComando* sbtEndEntrega;
    BotaoComando* sbtHistoricoEndereco;
    BotaoComando* dxfHistoricoPedidos;
    BotaoComando* sbtNovoCons;
    BotaoComando* dxfRecebimento;
    BotaoComando* dxfAlterarPedido;
    BotaoComando* dxfCancelarProduto;
    BotaoComando* dxfNovoPedido;
    BotaoComando* dxfDataEntrega;
    BotaoComando* dxfSair;

    // --- date-and-time panel of scheduled orders (hidden, 367 x 190)
    QFrame* panDataHora;
    Forma* Shape2;
    Rotulo* lblSaldoExtrato;     // "Informe a data/hora da entrega"
    Rotulo* lblExData;           // "Data" / "Ex: 01/01/2023"
    QLineEdit* edtDataEncomenda; // disabled, at most 10 characters
    BotaoComando* sbtDataEncomenda;  // "Data (Alt+&V)"
    Rotulo* lblExHora;           // "Horário" / "Ex: 12:00"
    QLineEdit* edtHoraEncomenda; // time "hh:nn"; see horaEncomenda()
    BotaoComando* blbOk;
    BotaoComando* blbSair;

    // --- pictures: logo and edition
    Imagem* imgLogo;
    Imagem* imgLogoPadrao;
    Imagem* imgCorvane;      // edition picture shown
    Imagem* imgMolbrastic;   // hidden sources of the edition picture
    Imagem* ImgQorNFCe;
    Imagem* imgZentalo;

    // The time box as the legacy masked box reads it: five characters, the
    // untyped positions as blanks ("  :  " when nothing was typed).
    std::string horaEncomenda() const;

    // ======================================================================
    // Data sets owned by the screen
    // ======================================================================
    host::TMessages msgPadrao;  // message catalogue (catalogo.cpp)

    platform::ClientDataSet cdsHistoricoVendas;  // orders of the consumer
    platform::ClientDataSet cdsHistItemVendas;   // items of the listed orders
    platform::ClientDataSet cdsMovCaixa;         // payments shown ("E" rows)
    platform::ClientDataSet cdsRecebimento;      // payment rows of the order
    platform::ClientDataSet cdsTipoRece;         // payment forms offered
    platform::ClientDataSet recebimentos;        // payment forms for the payment screen
    platform::ClientDataSet cdsRetorno;          // numbers of the last recorded order
    platform::ClientDataSet cdsOrigensPedidos;   // origins the attendant can choose
    platform::ClientDataSet cdsPedidos;          // item set of order recording (never filled)
    platform::ClientDataSet cdsEndePedido;       // address of the order, one row
    platform::ClientDataSet cdsEndereco;         // earlier addresses of the consumer
    platform::ClientDataSet cdsNewEndereco;      // address from the host's address screen
    platform::ClientDataSet cdsEndeFili;         // branch address
    platform::ClientDataSet cdsProdutos;         // subgroup discount work sets
    platform::ClientDataSet cdsSubGrProd;
    platform::ClientDataSet cdsDescQtdeSub;
    platform::ClientDataSet cdsMovCaixaEnc;      // advance movements
    platform::ClientDataSet cdsVenda;            // sale items for the payment dialog
    platform::ClientDataSet cdsVazio;            // placeholder without fields
    platform::ClientDataSet cdsUltTef;           // last card transaction
    // Till files (start-up)
    platform::ClientDataSet cdsParametrosQor;
    platform::ClientDataSet cdsAliqImpFisRev;
    platform::ClientDataSet cdsCliente;
    platform::ClientDataSet cdsConfTipoRece;
    platform::ClientDataSet cdsECFCaixa;
    platform::ClientDataSet cdsDataMovimento;
    platform::ClientDataSet cdsControleAcess;

    // The data service's consumer query the screen works with (not owned).
    platform::ClientDataSet* adqConsumidor = nullptr;

    // ======================================================================
    // Screen context
    // ======================================================================
    std::string FNrVendaRest;        // host parameter 0
    std::string FTelefoneParam;      // host parameter 1
    std::string FDsComandaParam;     // host parameter 2
    std::string FNrComandaParam;     // host parameter 3
    std::string FCdConsumidorParam;  // host parameter 4
    std::string FIdTipoPedido;       // host parameter 5; "E" scheduled-order mode
    // From the till's parameter file
    std::string FCdFilial, FCdLoja, FCdLojaPedido, FNmLoja, FCdCaixa, FNmFilial;
    std::string FCdCliente, FCdCCusClie, FCdTipoCons, FIdControProd, FIdEsquema;
    std::string FDsLogoTela, FNrConfTela;
    int FCor1 = 0, FCor2 = 0, FCor3 = 0, FCor4 = 0, FCor5 = 0, FCor6 = 0;
    bool FUtilizaImpFis = false, FSistemaMolbrastic = false, FSistemaQorNfce = false,
         FSistemaQorSat = false;
    std::string FIdTipoGaveta;
    int FCtCancItemGen = 0;
    std::string FIdTipoImpNf3, FCdPortImpNf3, FIdVerGavetaNFis, FIdZeraPedDlvMen,
        FIdTratTaxaEntr, FIdExtConsCentral;
    platform::DateTime FDtAberCaix;
    std::string FDsEndeFili, FNmMunicipioFili, FCdInscMuniFili;
    std::string FIdUtilTef, FIdImprCupTefRed, FIdImprTef;
    std::string FIdPerCadConsFCxa, FIdPerEdtConsFCxa;
    // From the cached files
    platform::DateTime FDataMovimento;
    std::string FCdOperador, FNmOperador;
    // Set by the start-up and the commands
    std::string FIdOrigemPadrao;
    std::string FIdRetBalLoja;
    bool FTrataTelefone = false;
    bool FEditandoConsumidor = false;
    bool FFechaTela = false;
    std::array<std::string, 9> FRetorno;
    bool FRetornoFlag = false;
    platform::Variant FRetornoTela;
    std::string FNrVendaRestSel;
    std::string FCdPais, FNmPais, FSgEstado, FCdMunicipio, FCdBairro;
    std::string FNrEndeCons;
    double FVrTaxaEntrega = 0;
    double FVrDesconto = 0;
    double FVrTotal = 0;
    int FGridAtivo = 0;
    bool FDataHoraInformada = false;
    std::string FDtHrAgendada;
    std::string FLogRecebimento;
    int FRecebimentoRet = 0;

    // ======================================================================
    // Start-up (entry/inicializaform.cpp)
    // ======================================================================
    void InicializaForm(const platform::VariantArray& params, int lastIndex);

    // ======================================================================
    // Consumer identification: telephone box, keypad, ValidaConsumidor
    // ======================================================================
    void edtTelefoneChange();
    void edtTelefoneKeyPress(QChar& key);  // key set to 0: dropped
    // Sets the telephone box from code. Its change behaviour runs as for
    // typing, but a failure in it reaches the caller instead of a dialog.
    void defineTextoTelefone(const std::string& texto);
    virtual void dxfTelefoneClick();
    virtual bool ValidaConsumidor(const std::string& telefone, const std::string& cdConsumidor,
                          const std::string& cdCliente);
    // The value with the mask's literal characters put in before digits
    // ("11987654321" with "(99)999999999" gives "(11)987654321").
    static std::string Mascara(const std::string& valor, const std::string& mascara);
    // Address, delivery time, fee, discount and totals from the consumer record.
    void PreencheEnderecoConsumidor();
    // Makes the order FNrVendaRestSel of the branch current again.
    void VoltaAoPedido();

    // ======================================================================
    // Order history panel
    // ======================================================================
    void CarregaPedidos(const std::string& cdCliente, const std::string& cdConsumidor);
    void cdsHistoricoVendasAfterScroll();
    void dtsHistoricoVendasDataChange();
    void dtsHistItemVendasDataChange();
    void dbgHistoricoColEnter();
    void dbgHistoricoItensColEnter();
    void dbgHistoricoDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index);
    void dbgHistoricoItensDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index);
    virtual void dxfRolaCimaClick();
    virtual void dxfRolaBaixoClick();
    virtual void dxfHistoricoPedidosClick();
    // Display texts of the grid columns (wired as the fields' onGetText).
    std::string cdsHistoricoVendasIDSTCOMANDAGetText(const platform::Field& field);
    std::string cdsHistoricoVendasDSCOMANDAGetText(const platform::Field& field);
    std::string cdsHistoricoVendasIDORGCMDVENDAGetText(const platform::Field& field);
    std::string cdsHistItemVendasIDSTPRCOMVENGetText(const platform::Field& field);
    // What the cell drawing writes: the text, its left offset in the cell and
    // its colour (invalid: the grid's own). Nothing is drawn when desenha is false.
    struct CelulaDesenho {
        bool desenha = false;
        QString texto;
        int esquerda = 2;
        QColor cor;
    };
    CelulaDesenho celulaHistorico(const QModelIndex& index, const QStyleOptionViewItem& option) const;
    CelulaDesenho celulaHistoricoItens(const QModelIndex& index,
                                       const QStyleOptionViewItem& option) const;
    static void desenhaCelula(QPainter* painter, const QStyleOptionViewItem& option,
                              const CelulaDesenho& celula);

    // ======================================================================
    // New order
    // ======================================================================
    virtual void dxfNovoPedidoClick();
    virtual void dbgHistoricoDblClick();
    void PreencheOrigensPedidos();
    // True when name, street, district, city and telephone are on screen;
    // otherwise turns the captions of the missing ones red and says so.
    bool Vd_GravaPedidos();

    // ======================================================================
    // Order changes and cancellation
    // ======================================================================
    virtual void dxfAlterarPedidoClick();
    virtual void dxfCancelarProdutoClick();

    // ======================================================================
    // Delivery address
    // ======================================================================
    virtual void sbtEndEntregaClick();
    virtual void sbtHistoricoEnderecoClick();
    // Rebuilds cdsEndePedido from the screen (true) or the consumer record (false).
    void PreencheEndereco(bool daTela);
    // The address for the order's fulfilment mode; records mode and fee on the order.
    void AlteraEndereco();

    // ======================================================================
    // Fulfilment mode, delivery fee and totals
    // ======================================================================
    virtual void imgRetBalcClick();
    virtual void imgComeLocalClick();
    // Shows the order value and the total (value + fee - discount).
    void PreencheTotal(double valor);

    // ======================================================================
    // Delivery date and scheduled orders
    // ======================================================================
    virtual void dxfDataEntregaClick();
    virtual void sbtDataEncomendaClick();
    virtual void blbOkClick();
    virtual void blbSairClick();

    // ======================================================================
    // Payment
    // ======================================================================
    virtual void dxfRecebimentoClick();
    void PreencheMovCaixa();

    // ======================================================================
    // Keyboard commands and button states (teclado.cpp)
    // ======================================================================
    // The key handler; sees a key before the focused control. Setting key to
    // 0 swallows it. Keys are Qt key codes.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void ControleBotoes();
    void dxfSairClick();
    void FormShow();
    void cdsControleAcessAfterOpen();

    // ======================================================================
    // Consumer search, registration and data check
    // ======================================================================
    virtual void dxfPesqConsClick();
    virtual void sbtNovoConsClick();
    virtual void sbtEditarConsumidorClick();
    // True when the consumer data a delivery order needs is on screen.
    bool Vd_Consumidor();

    // ======================================================================
    // Scheduled-order advance payment and receipt
    // ======================================================================

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int telefonePorCodigo_ = 0;         // inside defineTextoTelefone
    std::exception_ptr erroTelefone_;   // failure of the change behaviour there
    QEvent* teclaAtual_ = nullptr;      // key being delivered
    bool teclaEmCurso_ = false;         // a key press is being handled
    QPointer<QWidget> primeiroReceptor_;  // where it arrived first
    void criaControles();
    void criaDadosDeclarados();
    void ligaEventos();
};

}  // namespace desk
