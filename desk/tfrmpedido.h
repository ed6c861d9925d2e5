#pragma once
// The order screen: the telephone attendant's desk. One class, one source
// group per behaviour area; this header holds every control, data set and
// field of the screen context, and the methods of each area under its own
// section marker below.
//
// Controls keep their component names (also as object names, so tests find
// them with findChild). Captions are UTF-8 texts.
//
// Each area has its own source file in desk/, named for it in the words of
// the screen (section markers below name it). Handlers are wired to their
// controls by name in the frame (tela.cpp); an area only defines them.
#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "desk/controls.h"
#include "desk/dataset_model.h"
#include "host/messages.h"
#include "platform/data/clientdataset.h"
#include "platform/data/datetime.h"
#include "platform/data/variant.h"

class QKeyEvent;
class QLineEdit;
class QTableView;
class QValidator;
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
    Label* lblTelefone;             // "Telefone"
    QLineEdit* edtTelefone;         // 13 characters typed, masked "(99)999999999"
    CommandButton* dxfTelefone;     // "F7": the host's numeric keypad
    Label* lblConsumidor;           // "Consumidor"
    TextButton* bldNmCons;          // consumer name; empty: no consumer on screen
    Label* lblTit_Residencial;      // "Residencial"
    Label* lblResidencial;          // NRTELECONS
    Label* lblTit_Comercial;        // "Comercial"
    Label* lblComercial;            // NRTELE2CONS
    Label* lblTit_Celular;          // "Celular"
    Label* lblCelular;              // NRCELULARCONS
    Label* lblMensagemAniversario;  // "Aniversariante do Mês", hidden
    Label* lblMensagemData;         // birth date, hidden
    Label* lblNRCONTATOCON;         // contact number of the order, hidden

    // --- address area
    Label* lblEndereco;  // "Endereço"
    TextButton* bldEndereco;
    Label* lblTit_Numero;  // "Nº."
    TextButton* bldNumero;
    Label* lblBairro;  // "Bairro"
    TextButton* bldBairro;
    Label* lblCidade;  // "Cidade"
    TextButton* bldMunicipio;
    Label* lblTit_Compl;  // "Compl."
    TextButton* bldComplemento;
    Label* lblCep;  // "CEP"
    TextButton* bldCep;
    Label* lblTit_ref;  // "Ref."
    Label* lblReferencia;

    // --- order header: number, delivery date, fulfilment mode
    Label* lblNrPedido;      // "Pedido Nr. 123" / "Encomenda 7"
    Label* lblDataEntregue;  // "Data da Entrega"
    Label* lblDtEntrega;
    Shape* bvlTiecketB;  // frame of the counter-pickup box
    Picture* imgRetBalc;
    Label* lblRetBalcao;  // "Retirar no Balcão"
    Shape* bvlComeLocal;  // frame of the eat-in box
    Picture* imgComeLocal;
    Label* lblComeLocal;  // "Comer no local"
    Picture* imgMarcado;  // hidden: the ticked picture
    Picture* imgClear;    // hidden: the empty picture (none)

    // --- amounts
    Label* lblTit_VrPedido;  // "Valor Pedido"
    Label* lblValorPedido;
    Label* lblDescTxEnt;  // "Taxa Entrega"
    Label* lblValorEntrega;
    Label* lblDescTimeEnt;  // "Tempo de Entrega"
    Label* lblTempoEntrega;
    Label* lblTit_VrDesconto;  // "Vr. Desconto"
    Label* lblValorDesconto;
    Label* lblDescTotal;  // "Total"
    Label* lblMensagemValorTotal;

    // --- history grids
    CommandButton* dxfRolaCima;     // circular, no caption
    QTableView* dbgHistorico;       // orders of the consumer (cell selection)
    QTableView* dbgHistoricoItens;  // items of the current order (row selection)
    CommandButton* dxfRolaBaixo;
    DataSetModel* dtsHistoricoVendas;
    DataSetModel* dtsHistItemVendas;
    GridDelegate* dbgHistoricoDesenho;
    GridDelegate* dbgHistoricoItensDesenho;

    // --- payment panel
    QFrame* panRecebimento;
    QTableView* dbgRecebe;
    DataSetModel* dtsMovCaixa;
    GridDelegate* dbgRecebeDesenho;
    Label* lblTit_Troco;  // "Troco"
    Label* lblMensagemTroco;

    // --- command buttons (captions carry their keys)
    CommandButton* dxfPesqCons;
    CommandButton* sbtEditarConsumidor;
    CommandButton* sbtEndEntrega;
    CommandButton* sbtHistoricoEndereco;
    CommandButton* dxfHistoricoPedidos;
    CommandButton* sbtNovoCons;
    CommandButton* dxfRecebimento;
    CommandButton* dxfAlterarPedido;
    CommandButton* dxfCancelarProduto;
    CommandButton* dxfNovoPedido;
    CommandButton* dxfDataEntrega;
    CommandButton* dxfSair;

    // --- date-and-time panel of scheduled orders (hidden, 367 x 190)
    QFrame* panDataHora;
    Shape* Shape2;
    Label* lblSaldoExtrato;           // "Informe a data/hora da entrega"
    Label* lblExData;                 // "Data" / "Ex: 01/01/2023"
    QLineEdit* edtDataEncomenda;      // disabled, at most 10 characters
    CommandButton* sbtDataEncomenda;  // "Data (Alt+&V)"
    Label* lblExHora;                 // "Horário" / "Ex: 12:00"
    QLineEdit* edtHoraEncomenda;      // time "hh:nn"; see horaEncomenda()
    CommandButton* blbOk;
    CommandButton* blbSair;

    // --- pictures: logo and edition
    Picture* imgLogo;
    Picture* imgLogoPadrao;
    Picture* imgCorvane;     // edition picture shown
    Picture* imgMolbrastic;  // hidden sources of the edition picture
    Picture* ImgQorNFCe;
    Picture* imgZentalo;

    // The time box as the commands read it: five characters, the untyped
    // positions as blanks ("  :  " when nothing was typed). data_entrega.cpp.
    std::string horaEncomenda() const;

    // ======================================================================
    // Data sets owned by the screen
    // ======================================================================
    host::TMessages msgPadrao;  // message catalogue (message_catalogue.cpp)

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
    // Start-up (inicializacao.cpp)
    // ======================================================================
    void InicializaForm(const platform::VariantArray& params, int lastIndex);

    // ======================================================================
    // Consumer identification: telephone box, keypad, ValidaConsumidor
    // (identificacao.cpp)
    // ======================================================================
    void edtTelefoneChange();
    void edtTelefoneKeyPress(QChar& key);  // key set to 0: dropped
    // Keys of the telephone box that type no character (Tab, Delete, arrows,
    // Ctrl+A/C/V/X...) reach it as in any text box; true when the key is a
    // typed character for the key filter.
    static bool caractereDigitado(const QKeyEvent& key);
    // What the telephone box accepts when text is pasted or dropped into it:
    // digits and the mask's parentheses (installed by the frame).
    QValidator* validadorTelefone(QObject* parent);
    // When another identification starts: nothing of the previous consumer
    // and their orders stays on screen.
    void LimpaConsumidorAnterior();
    // What typing a number clears: name, address, amounts, history, payments.
    void limpaAreaConsumidor();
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
    // Order history panel (historico.cpp)
    // ======================================================================
    void CarregaPedidos(const std::string& cdCliente, const std::string& cdConsumidor);
    void cdsHistoricoVendasAfterScroll();
    void dtsHistoricoVendasDataChange();
    void dtsHistItemVendasDataChange();
    void dbgHistoricoColEnter();
    void dbgHistoricoItensColEnter();
    bool dbgHistoricoDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index);
    bool dbgHistoricoItensDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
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
    // its colour (invalid: the grid's own). Nothing is drawn when draw is false.
    struct CellPaint {
        bool draw = false;
        QString text;
        int left = 2;
        QColor colour;
    };
    CellPaint celulaHistorico(const QModelIndex& index, const QStyleOptionViewItem& option) const;
    CellPaint celulaHistoricoItens(const QModelIndex& index,
                                       const QStyleOptionViewItem& option) const;
    static bool desenhaCelula(QPainter* painter, const QStyleOptionViewItem& option,
                              const CellPaint& celula);

    // ======================================================================
    // New order (novo_pedido.cpp)
    // ======================================================================
    virtual void dxfNovoPedidoClick();
    virtual void dbgHistoricoDblClick();
    void PreencheOrigensPedidos();
    // Records a new order for the consumer on screen (its numbers in
    // cdsRetorno); false, after saying why, when it was not recorded.
    bool AbreNovoPedido();

    // ======================================================================
    // Order changes and cancellation (alteracao_pedido.cpp)
    // ======================================================================
    virtual void dxfAlterarPedidoClick();
    virtual void dxfCancelarProdutoClick();
    // The order's subgroup quantity discount from its items (every item counts).
    double CalculaDescSubGrupo(platform::ClientDataSet& itens);
    // Returns when the drawer is closed; an open drawer is said and aborts.
    void VerificaEstadoGaveta();
    // Cancels products of the order with that tab number in the host's screen.
    void CancelaItem(const std::string& NrComanda);
    // Tells the attendant when the order's payments no longer cover it.
    void conferePagamento(const std::string& nrVendaRest);
    // Reloads the history and makes the order current again.
    void recarregaPedido(const std::string& nrVendaRest);

    // ======================================================================
    // Delivery address (endereco_entrega.cpp)
    // ======================================================================
    virtual void sbtEndEntregaClick();
    virtual void sbtHistoricoEnderecoClick();
    // Rebuilds cdsEndePedido from the screen (true) or the consumer record (false).
    void PreencheEndereco(bool daTela);
    // The address for the order's fulfilment mode; records mode and fee on the order.
    void AlteraEndereco();
    // Keeps the country, state, city and district codes (and the country
    // name) of the address in the current row of ds, for a later PreencheEndereco.
    void keepAddressCodes(platform::ClientDataSet* ds);
    // Stores the address on screen on the current order: totals, data check,
    // the address written, payments checked against the new total, and the
    // history reloaded on the same order.
    void storeAddressOnOrder();

    // ======================================================================
    // Fulfilment mode, delivery fee and totals (atendimento_totais.cpp)
    // ======================================================================
    virtual void imgRetBalcClick();
    virtual void imgComeLocalClick();
    // Shows the order value and the total (value + fee - discount).
    void PreencheTotal(double valor);
    // The fee for the mode and the order's origin, shown with the total; the
    // payments checked and listed again; mode and fee recorded on the order.
    void CalcTaxaEntrega();
    // Writes the mode into the current order's row and records mode and fee
    // on that order; nothing without an order.
    void GravaModoTaxa();

    // ======================================================================
    // Delivery date and scheduled orders (data_entrega.cpp)
    // ======================================================================
    virtual void dxfDataEntregaClick();
    virtual void sbtDataEncomendaClick();
    virtual void blbOkClick();
    virtual void blbSairClick();
    // True when the panel's date and time are acceptable; otherwise says why.
    bool vd_DataHora();

    // ======================================================================
    // Payment (recebimento.cpp)
    // ======================================================================
    virtual void dxfRecebimentoClick();
    void PreencheMovCaixa();

    // ======================================================================
    // Keyboard commands and button states (teclado_botoes.cpp)
    // ======================================================================
    // The key handler; sees a key before the focused control. Setting key to
    // 0 swallows it. Keys are Qt key codes.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void ControleBotoes();
    void dxfSairClick();
    void FormShow();
    void cdsControleAcessAfterOpen();

    // ======================================================================
    // Consumer search, registration and data check (pesquisa_cadastro.cpp)
    // ======================================================================
    virtual void dxfPesqConsClick();
    virtual void sbtNovoConsClick();
    virtual void sbtEditarConsumidorClick();
    // True when the consumer data a delivery order needs is on screen.
    bool Vd_Consumidor();
    // True when name, street, district, city and telephone are on screen;
    // otherwise turns the captions of the missing ones red and says so.
    bool Vd_GravaPedidos();

    // ======================================================================
    // Scheduled-order advance payment and receipt (antecipacao.cpp)
    // ======================================================================
    // The payment command in scheduled-order mode: the advance on the current order.
    void recebeAdiantamento();
    // Prints the advance receipt of cdsMovCaixaEnc on the non-fiscal printer.
    void Impr_Compr_Enc();
    // Its text: 38-character lines, each ending in a line feed.
    std::string comprovanteEnc();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

  private:
    // The delivery fee of the current order for its mode and origin: none for
    // pickup and eat-in, the district's (read from `distrito`) for orders
    // taken at the till, else the order's own.
    double taxaDoModo(platform::ClientDataSet* distrito);
    // The street, district, city, complement and postcode captions from a
    // record shaped as the consumer's.
    void mostraEnderecoCadastro(platform::ClientDataSet* ds);

    int telefonePorCodigo_ = 0;         // inside defineTextoTelefone
    std::exception_ptr erroTelefone_;   // failure of the change behaviour there
    QEvent* teclaAtual_ = nullptr;      // key being delivered
    bool teclaEmCurso_ = false;         // a key press is being handled
    QPointer<QWidget> primeiroReceptor_;  // where it arrived first
    void createControls();
    void declareDataSets();
    void connectHandlers();
};

// The order origins the attendant can choose (novo_pedido.cpp): two constant
// tables, codes and their names, in the same order. They are built on first
// use and released by the module's Finalize (a later use builds them again).
const std::vector<std::string>& codigosOrigem();  // "DLV_IFO", ...
const std::vector<std::string>& nomesOrigem();    // "iFood", ...
void liberaTabelasOrigem();
bool tabelasOrigemCarregadas();

}  // namespace desk
