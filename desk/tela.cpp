// The order screen's frame: controls, layout, grids, declared data sets and
// the wiring of every handler to its control.
#include "desk/tfrmpedido.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "desk/field_list.h"
#include "desk/message_catalogue.h"
#include "host/failure.h"
#include "host/mensagem.h"

// The built-in pictures live in a resource of the static library; naming
// its initialiser keeps it linked into every program that uses the screen.
static void iniciaImagens() { Q_INIT_RESOURCE(imagens); }

namespace desk {
namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

template <class T>
T* place(T* widget, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    return widget;
}

Label* titulo(const char* name, const char* caption, QWidget* parent, int x, int y, int w,
               int h = 22) {
    auto* l = place(new Label(name, u(caption), parent), x, y, w, h);
    l->setFont(screenFont(12, true));
    return l;
}

Label* valor(const char* name, QWidget* parent, int x, int y, int w, int h = 22) {
    auto* l = place(new Label(name, QString(), parent), x, y, w, h);
    l->setFont(screenFont(13));
    return l;
}

// Read-only grid in the screen's look: no border, white cells, title band in
// the theme colour with white bold titles, Arial 13 px, selection always shown.
QTableView* grade(const char* name, QWidget* parent) {
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFrameShape(QFrame::NoFrame);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalHeader(new GridHeader(g));
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setHighlightSections(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setWordWrap(false);
    g->setFont(screenFont(13));
    QPalette p = g->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    g->setPalette(p);
    return g;
}

}  // namespace

TfrmPedido::TfrmPedido(QWidget* parent) : QDialog(parent) {
    iniciaImagens();
    setObjectName(QStringLiteral("frmPedido"));
    setWindowTitle(u("Pedido Delivery"));
    setFixedSize(kLargura, kAltura);
    setStyleSheet(QStringLiteral("QDialog#frmPedido { background: #F4F1EE; }"));
    msgPadrao.setLines(catalogueLines());
    declareDataSets();
    createControls();
    connectHandlers();
}

TfrmPedido::~TfrmPedido() {
    qApp->removeEventFilter(this);
    // The grid models give the data sets' events back before the data sets go.
    delete dtsHistoricoVendas;
    delete dtsHistItemVendas;
    delete dtsMovCaixa;
    for (platform::ClientDataSet* ds : {&cdsHistoricoVendas, &cdsHistItemVendas, &cdsControleAcess}) {
        ds->afterScroll = nullptr;
        ds->afterOpen = nullptr;
        ds->onDataChange = nullptr;
    }
}

void TfrmPedido::executaComando(const std::function<void()>& command) {
    try {
        command();
    } catch (const platform::EAbort&) {
        // silent abort: the command ends without a message
    } catch (const std::exception& e) {
        try {
            host::showFailure(e);  // a sentence, the technical text behind "Detalhes"
        } catch (...) {
            // no dialog service: nothing more can be shown
        }
    }
}

void TfrmPedido::declareDataSets() {
    declareFields(cdsHistoricoVendas, "cdsHistoricoVendas",
                  "CDFILIAL:s4,CDCAIXA:s3,CDLOJA:s10,NMLOJA:s50,NRCOMANDA:s250,VALOR:f,"
                  "CDCLIENTE:s21,CDCONSUMIDOR:s21,DTCHEGAVENDA:t,DTSAIDAVENDA:t,IDSTCOMANDA:s1,"
                  "NRVENDAREST:s10,DTHRABERMESA:t,DSCOMANDA:s50,NMPAIS:s30,NMESTADO:s30,"
                  "NMMUNICIPIO:s30,NMBAIRRO:s50,NRCEPCONSCOMAND:s15,DSENDECONSCOMAN:s50,"
                  "DSCOMPLENDCOCOM:s200,CDPAIS:s4,SGESTADO:s2,CDMUNICIPIO:s4,CDBAIRRO:s10,"
                  "VRTXENTREGA:f,DSREFENDCONSCOM:s2000,QTHORAENTREGA:s4,DTENTREGA:s10,"
                  "IDRETBALLOJA:s1,VRCOMISVENDE:f,VRACRCOMANDA:f,IDORGCMDVENDA:s20,"
                  "VRDESCOMANDA:f,DTHRAGENDADA:t,NRENDECONSCOMAN:s10,IDORIGEMPEDQOR:s1,"
                  "IDALTORIGPEDDLV:s1,NRCONTATOCON:s32,DSCONSUMIDOR:s200");
    declareFields(cdsHistItemVendas, "cdsHistItemVendas",
                  "CDPRODUTO:s10,NMPRODUTO:s50,IDSTPRCOMVEN:s1,VRTOTAL:f,NRVENDAREST:s10,"
                  "QTPRODCOMVEN:f,VRPRECCOMVEN:f,TXPRODCOMVEN:s2000");
    declareFields(cdsRecebimento, "cdsRecebimento",
                  "CDFILIAL:s4,NRVENDAREST:s10,NRSEQUMOVI:s10,IDTIPOMOVIVEDLV:s1,VRMOVIVENDDLV:f,"
                  "CDTIPORECE:s3,NMTIPORECE:s40,CDCLIENTE:s21,NRCARTBANCODLV:s10,"
                  "CDCONSUMIDOR:s21,CDTIPOTROCO:s3,IDTIPORECE:s1");
    declareFields(cdsMovCaixa, "cdsMovCaixa",
                  "CDFILIAL:s4,NRVENDAREST:s10,NRSEQUMOVI:s10,CDTIPORECE:s3,IDTIPOMOVIVEDLV:s1,"
                  "VRMOVIVENDDLV:f,NMTIPORECE:s40,CDCLIENTE:s21,NRCARTBANCODLV:s10,"
                  "CDCONSUMIDOR:s21");
    declareFields(cdsTipoRece, "cdsTipoRece",
                  "CDFILIAL:s4,NRCONFTELA:s10,IDTPBUTTON:s1,NRBUTTON:s10,NRPGCONFTELA:s10,"
                  "IDTPBUTONAUX:s1,NRBUTTONAUX:s10,NRPGCONFTAUX:s10,CDIDENTBUTON:s10,"
                  "DSBUTTON:s50,NRCOLORTEXT:f,NRCOLORBACK:f,DSMESSAGEBUT:s100,DSIMAGEMBUT:s255,"
                  "CDTIPORECE:s3,NMTIPORECE:s40,VRTAXAADMI:f,VRMINCARTAO:f,CDTIPOTROCO:s3,"
                  "IDEMIVALE:s1,IDVALE:s1,NRORDTROCO:s3,IDDEBCLIE:s1,CDFPIMPFIS:s10,"
                  "IDTIPORECE:s1,CDTPINDICE:s10,IDPERVALOR:s1,CDINDICE:s10,DSIMPFISCAL:s50,"
                  "CDADMINCART:s10,CDBANCARTCR:s10,IDMOSTRARECE:s1,IDDESABTEF:s1,"
                  "NRFONTETEXT:f,IDSANGRIAAUTO:s1");
    declareFields(recebimentos, "recebimentos",
                  "CDTIPORECE:s3:Código,NMTIPORECE:s40:Nome,CDTIPOTROCO:s3,IDTIPORECE:s1");
    declareFields(cdsRetorno, "cdsRetorno", "NRVENDAREST:s10,NRCOMANDA:s10,DSCOMANDA:s50");
    declareFields(cdsOrigensPedidos, "cdsOrigensPedidos",
                  "IDORIGEMPED:s10:Código:h,NMORIGEMPED:s100:Nome");
    cdsPedidos.name = "cdsPedidos";
    declareFields(cdsEndePedido, "cdsEndePedido",
                  "DSENDECONS:s50,NMPAIS:s30,NMBAIRRO:s50,NMMUNICIPIO:s30,CDPAIS:s4,SGESTADO:s2,"
                  "CDMUNICIPIO:s4,CDBAIRRO:s10,DSCOMPLENDECONS:s100,NRCEPCONSCOMAND:s15,"
                  "DSREFENDECONS:s2000,NRENDECONS:s10");
    declareFields(cdsEndereco, "cdsEndereco",
                  "DSENDECONSVENDA:s50:Endereço,NRENDECONSVENDA:s5:Número,NMBAIRRO:s50:Bairro,"
                  "NMMUNICIPIO:s30:Cidade,SGESTADO:s2:Estado,NRCEPCONSVENDA:s15:Cep,"
                  "CDPAIS:s4:País:h,CDMUNICIPIO:s4::h,CDBAIRRO:s10::h,NMPAIS:s30::h,"
                  "DSREFENDCONSVEN:s2000:Referência,DSCOMPLENDCOVEN:s200:Complemento:h,"
                  "QTHORAENTREGA:s4::h,VRTXENTREGA:f::h");
    cdsNewEndereco.name = "cdsNewEndereco";
    declareFields(cdsEndeFili, "cdsEndeFili",
                  "NRCEPFILI:s15,DSENDEFILI:s50,NMBAIRFILI:s50,NMMUNICIPIO:s30");
    declareFields(cdsProdutos, "cdsProdutos",
                  "CDGRUPPROD:s10,CDSUBGRPROD:s10,CDPRODUTO:s10,QTPRODCOMVEN:f,VRPRECCOMVEN:f,"
                  "CDARVPROD:s10,NMPRODUTO:s50");
    declareFields(cdsSubGrProd, "cdsSubGrProd", "CDGRUPPROD:s10,CDSUBGRPROD:s10");
    declareFields(cdsDescQtdeSub, "cdsDescQtdeSub",
                  "CDGRUPPROD:s10,CDSUBGRPROD:s10,QTINICIALFX:f,QTPERCDESC:f,QTFINALFX:f");
    declareFields(
        cdsMovCaixaEnc, "cdsMovCaixaEnc",
        "CDFILIAL:s4,NRSEQUMOVI:s10,IDTIPOMOVIVE:s1,DSMOVIVEND:s250,NRSEQVENDA:s10,"
        "CDTIPORECE:s3,DTHRINCMOV:t,DTDEPCHEQUE:t,NRCONTRAVALE:s10,CDTIPOTROCO:s3,VRMOVIVEND:f,"
        "NMTIPORECE:s40,NRORDTROCO:s3,CDCLIENTE:s21,CDCONSUMIDOR:s21,DTMOVIMCAIXA:d,"
        "VRMOVIVEOUT:f,VRCOTINDOUT:f,CDAGECHEQVEN:s5,CDBANCHEQVEN:s3,CDCNTCHEQVEN:s16,"
        "DTDEPCHEQVEN:t,NRCHEQUEVEND:s6,DSIMPFISCAL:s50,IDTIPORECE:s1,CDFPIMPFIS:s10,"
        "NRCARTBANCO:s10,CDBANCARTCR:s10,CDTIPORECEORIG:s3,CDCCUSCLIE:s10,CDNSUHOSTTEF:s50,"
        "NMTIPORECEORIG:s40,QTPARCRECEB:f,DSOPEEXTCONS:s30,NRCONTROLTEF:s50,NMBANDTEF:s100,"
        "NRAUTORIZATEF:s50,IDFILAPAGMFE:s10,CDAUTORIZMFE:s10,CDBINCARTMFE:s10,"
        "NMINSTFINMFE:s50,CDPAGAMENMFE:s10,CDNSUTEF:s50,CDCNPJRESGSALDO:s14,"
        "CDINTRESGSALDO:s8,IDTIPORESGATE:s1,NMCONSUMIDOR:s50,CDIDCONSUMID:s25,IDTRANSAME:s50,"
        "IDTRANSAMECAPT:s50,CDCONSRESGSALDO:s50,DSCARTDIGITAL:s100,VRSALDORESTCP:f,"
        "CDRESGSALDO:s100,CDINSTCAR:s10");
    declareFields(
        cdsVenda, "cdsVenda",
        "CDFILIAL:s4,NRVENDAREST:s10,NRCOMANDA:s10,CDPRODUTO:s10,IDPRODIMPFIS:s1,"
        "NRPRODCOMVEN:s6,QTPRODCOMVEN:f,VRPRECCOMVEN:f,IDSTPRCOMVEN:s1,VRDESCCOMVEN:f,"
        "NRLUGARMESA:s3,CDGRPOCOR:s2,CDOCORR:s2,NRMESAORIG:s4,CDLOJAORIG:s10,CDARVPROD:s20,"
        "NMPRODUTO:s50,CDVENDEDOR:s4,DTHRABERMESA:t,DTHRFECHMESA:t,VRDESCOMANDA:f,"
        "NRCUPOMFIS:s10,CDOPERADOR:s12,CDLOJA:s10,IDTPIMPOSFIS:s1,CDIMPOSTO:s2,"
        "IDTPFORPGVEN:s1,CDEMPRESA:s2,VRTXSERVICO:f,VRCONSUMAMIN:f,VRPEALIMPFIS:s100,"
        "CDLOJAIT:s10,IDCONFIGPROD:s10,NMOPERADOR:s50,NMLOJA:s50,DTABERCAIX:t,VRACRCOMANDA:f,"
        "CDFAMILISALD:s3,CDSERVFILI:s5,NMCONSVEND:s50,NRINSCRCONS:s20,SGUNIDADE:s10,NRSEQ:s3,"
        "VRUNITVENDCL:f,ACRESITEM:f,CDPRODPROMOCAO:s20,NRCONTCUPOMFISC:s10,CDORDALIQIMPR:s5,"
        "VRALIQIMPR:f,DSENDEVENDA:s60,NRSUBSERIEVND:s50,NRORDEMVND:s50,NRSERIEVND:s50,"
        "CDVENDEDORITEM:s4,VRREPIQUEVENDA:f,VRACRCOMVEN:f,NRMESA:s4,CDCLIENTE:s21,"
        "CDCONSUMIDOR:s21,CDPREFINTGCOLVEN:s10,NRPESMESAVEN:i,DSOBSCANCUP:s100,DSOBSDESC:s100,"
        "CDGRPOCORDESC:s2,CDPRODIMPFIS:s20,TXPRODCOMVEN:s2000,CDCLASFISC:s10,NMCONSUMIDOR:s50,"
        "CDEXCONSUMID:s21,DTCHECKINPH:t,DTCHECKOUTPH:t,CDRESERVAPH:s30,CDNATPRODUTO:s2,"
        "NRATRAPROD:s3,DSOBSPEDDIGITA:s2000,NRSEQPRODCOMIT:s3,QTPRODREFIL:f,CDSUPERVISOR:s12,"
        "IDCRACHADIGTECL:s1,CDCAMPPROMO:s10,DSOBSFINVEN:s255,NRCERVENDAREST:s10,"
        "NRCOOVENDAREST:s10,IDORIGEMVENDA:s7,NRSEQPRODCOM:s3,NRENDECONSCOMAN:s10,"
        "DSOBSCOMANDA:s100,NRCOMANDAEXT:s50,DTHRAGENDADA:t,DSCUPOMPROMO:s50,DSAREAATEND:s500,"
        "DTHRMESAFECH:t,IDCOBTXSERV:s1,IDORIGPEDCMD:s3,CDCAIXACOLETOR:s3,CDGRPOCORDESCIT:s2,"
        "DSOBSDESCIT:s100,CDSUPERVDESC:s12,CDCUPOMDESCQOR:s10,CDCAMPCOMPGANHE:s10,"
        "DTINIVGCAMPCG:t,NRIDESTRANGEIRA:s20,NRCPFFID4ALL:s20,CDPROMOFID4ALL:s50,"
        "VRDESCCASH4ALL:f,VRDESCPROMO4ALL:f,IDCOMANDAEXT:s64,IDENTRPLAT:s1,IDPAGAMENTOCX:s1,"
        "NRREQEXTCMD:s9,DSEMAILENVCUPOM:s50,IDSITENVCUPOM:s1,IDIMPPRGRPROMO:s1,"
        "IDOBSERVACAOAD:s1,IDTIPOSALDOPROD:s1,NRCPFFIDUDS:s20,VRDESCCASHUDS:f,"
        "NRCPFINTEPROMO:s20,IDPEDINTEPROMO:s37,NRTELGCOM:s15");
    cdsVazio.name = "cdsVazio";
    declareFields(cdsUltTef, "cdsUltTef",
                  "NrCupomTef:s10,dataTef:s8,hrTef:s6,NsuHost:s15,IdSituVenda:s1,CDTIPORECE:s3");
    // Till files: the columns each data set expects in its file.
    cdsParametrosQor.name = "cdsParametrosQor";
    cdsAliqImpFisRev.name = "cdsAliqImpFisRev";
    declareFields(cdsCliente, "cdsCliente",
                  "CDCLIENTE:s21,IDTPIJURCLIE:s1,NRINSJURCLIE:s20,NMRAZSOCCLIE:s60,"
                  "NMFANTCLIE:s60,CDEXCLIENTE:s21,CDFILTABPREC:s4,CDTABEPREC:s10");
    declareFields(
        cdsConfTipoRece, "cdsConfTipoRece",
        "CDFILIAL:s4,CDTIPORECE:s3,NMTIPORECE:s40,VRTAXAADMI:f,VRMINCARTAO:f,CDTIPOTROCO:s3,"
        "NRORDTROCO:s3,IDEMIVALE:s1,IDVALE:s1,IDDEBCLIE:s1,CDFPIMPFIS:s10,IDTIPORECE:s1,"
        "CDTPINDICE:s10,IDPERVALOR:s1,CDINDICE:s10,NRCONFTELA:s10,IDTPBUTTON:s1,NRBUTTON:s10,"
        "NRPGCONFTELA:s10,NRPGCONFTAUX:s10,IDTPBUTONAUX:s1,NRBUTTONAUX:s10,CDIDENTBUTON:s10,"
        "DSBUTTON:s50,NRCOLORTEXT:f,NRCOLORBACK:f,DSMESSAGEBUT:s100,DSIMAGEMBUT:s255,"
        "DSIMPFISCAL:s50,CDADMINCART:s10,IDMOSTRARECE:s1,IDDESABTEF:s1,NRFONTETEXT:f,"
        "IDSANGRIAAUTO:s1,IDUTCONTRREPIQ:s1,IDTPRECTROCAMER:s1,IDUTILVOUCHER:s1,"
        "CDBANCARTCR:s10,IDHABVENDAMAN:s1");
    declareFields(cdsECFCaixa, "cdsECFCaixa", "NRECFCAIXA:s10,NRSERIEECF:s30");
    cdsDataMovimento.name = "cdsDataMovimento";
    declareFields(cdsControleAcess, "cdsControleAcess",
                  "CDOPERADOR:s12,NMOPERADOR:s50,DSSENHACAIXA:s50");
}

void TfrmPedido::createControls() {
    // --- header: logo, order number, edition picture
    imgLogo = place(new Picture("imgLogo", this), 8, 4, 160, 52);
    imgLogoPadrao = new Picture("imgLogoPadrao", this);
    imgLogoPadrao->hide();
    lblNrPedido = place(new Label("lblNrPedido", QString(), this), 180, 14, 340, 30);
    lblNrPedido->setFont(screenFont(20, true));
    lblNrPedido->setAlignment(Qt::AlignCenter);
    imgCorvane = place(new Picture("imgCorvane", this), 630, 4, 160, 52);
    imgMolbrastic = new Picture("imgMolbrastic", this);
    ImgQorNFCe = new Picture("ImgQorNFCe", this);
    imgZentalo = new Picture("imgZentalo", this);
    for (Picture* i : {imgMolbrastic, ImgQorNFCe, imgZentalo}) i->hide();
    imgLogo->setPicture(QPixmap(QStringLiteral(":/desk/logo.png")));
    imgLogoPadrao->setPicture(QPixmap(QStringLiteral(":/desk/logo.png")));
    imgMolbrastic->setPicture(QPixmap(QStringLiteral(":/desk/edicao-molbrastic.png")));
    ImgQorNFCe->setPicture(QPixmap(QStringLiteral(":/desk/edicao-nfce.png")));
    imgZentalo->setPicture(QPixmap(QStringLiteral(":/desk/edicao-padrao.png")));
    imgCorvane->setPicture(imgZentalo->picture());

    // --- consumer area
    lblTelefone = titulo("lblTelefone", "Telefone", this, 8, 64, 70);
    edtTelefone = place(new QLineEdit(this), 80, 62, 132, 26);
    edtTelefone->setObjectName(QStringLiteral("edtTelefone"));
    // No maximum length: it would also cut a longer number put in by code.
    // Typing stops at 13 characters in the key filter.
    edtTelefone->setValidator(validadorTelefone(edtTelefone));
    edtTelefone->setFont(screenFont(15, true));
    dxfTelefone = place(new CommandButton("dxfTelefone", u("F7"), this), 216, 62, 40, 26);
    dxfTelefone->setToolTip(u("Digitar Telefone"));
    lblConsumidor = titulo("lblConsumidor", "Consumidor", this, 264, 64, 80);
    bldNmCons = place(new TextButton("bldNmCons", this), 346, 62, 174, 26);

    lblTit_Residencial = titulo("lblTit_Residencial", "Residencial", this, 8, 92, 76);
    lblResidencial = valor("lblResidencial", this, 86, 92, 96);
    lblTit_Comercial = titulo("lblTit_Comercial", "Comercial", this, 186, 92, 70);
    lblComercial = valor("lblComercial", this, 258, 92, 96);
    lblTit_Celular = titulo("lblTit_Celular", "Celular", this, 358, 92, 52);
    lblCelular = valor("lblCelular", this, 412, 92, 108);

    lblEndereco = titulo("lblEndereco", "Endereço", this, 8, 120, 70);
    bldEndereco = place(new TextButton("bldEndereco", this), 80, 118, 330, 24);
    lblTit_Numero = titulo("lblTit_Numero", "Nº.", this, 414, 120, 30);
    bldNumero = place(new TextButton("bldNumero", this), 446, 118, 74, 24);
    lblBairro = titulo("lblBairro", "Bairro", this, 8, 148, 70);
    bldBairro = place(new TextButton("bldBairro", this), 80, 146, 190, 24);
    lblCidade = titulo("lblCidade", "Cidade", this, 276, 148, 50);
    bldMunicipio = place(new TextButton("bldMunicipio", this), 328, 146, 192, 24);
    lblTit_Compl = titulo("lblTit_Compl", "Compl.", this, 8, 176, 70);
    bldComplemento = place(new TextButton("bldComplemento", this), 80, 174, 250, 24);
    lblCep = titulo("lblCep", "CEP", this, 336, 176, 40);
    bldCep = place(new TextButton("bldCep", this), 378, 174, 142, 24);
    lblTit_ref = titulo("lblTit_ref", "Ref.", this, 8, 204, 70);
    lblReferencia = valor("lblReferencia", this, 80, 202, 440);

    lblMensagemAniversario = titulo("lblMensagemAniversario", "Aniversariante do Mês", this, 8,
                                    228, 160);
    lblMensagemAniversario->setFontColor(kThemeColour);
    lblMensagemAniversario->hide();
    lblMensagemData = valor("lblMensagemData", this, 170, 228, 100);
    lblMensagemData->hide();
    lblNRCONTATOCON = valor("lblNRCONTATOCON", this, 280, 228, 240);
    lblNRCONTATOCON->hide();

    // --- history grids, with their scroll buttons above and below
    dxfRolaCima = place(new CommandButton("dxfRolaCima", QString(), this), 496, 250, 24, 22);
    dxfRolaCima->setRadius(11);
    dxfRolaCima->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    dbgHistorico = place(grade("dbgHistorico", this), 8, 274, 512, 118);
    dbgHistorico->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgHistorico->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgHistorico->setShowGrid(true);
    dbgHistoricoItens = place(grade("dbgHistoricoItens", this), 8, 396, 512, 90);
    dbgHistoricoItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgHistoricoItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgHistoricoItens->setShowGrid(false);
    dxfRolaBaixo = place(new CommandButton("dxfRolaBaixo", QString(), this), 496, 490, 24, 22);
    dxfRolaBaixo->setRadius(11);
    dxfRolaBaixo->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    dtsHistoricoVendas = new DataSetModel(cdsHistoricoVendas,
                                          {{"DTHRABERMESA", u("Data/Hora"), 131},
                                           {"DSCOMANDA", u("Nr. Pedido"), 90},
                                           {"IDORGCMDVENDA", u("Origem"), 70},
                                           {"IDSTCOMANDA", u("Situação"), 90},
                                           {"VALOR", u("Valor Total"), 116}},
                                          this);
    dtsHistoricoVendas->setObjectName(QStringLiteral("dtsHistoricoVendas"));
    dtsHistoricoVendas->attachView(dbgHistorico);
    dtsHistItemVendas = new DataSetModel(cdsHistItemVendas,
                                         {{"IDSTPRCOMVEN", u("Situação"), 79},
                                          {"QTPRODCOMVEN", u("Qtde."), 40},
                                          {"NMPRODUTO", u("Produto"), 177},
                                          {"TXPRODCOMVEN", u("Observação"), 123},
                                          {"VRTOTAL", u("Valor Total"), 80}},
                                         this);
    dtsHistItemVendas->setObjectName(QStringLiteral("dtsHistItemVendas"));
    dtsHistItemVendas->attachView(dbgHistoricoItens);
    dbgHistoricoDesenho = new GridDelegate(dbgHistorico);
    dbgHistorico->setItemDelegate(dbgHistoricoDesenho);
    dbgHistoricoItensDesenho = new GridDelegate(dbgHistoricoItens);
    dbgHistoricoItens->setItemDelegate(dbgHistoricoItensDesenho);

    // --- delivery date and fulfilment mode
    lblDataEntregue = titulo("lblDataEntregue", "Data da Entrega", this, 530, 62, 130);
    lblDtEntrega = valor("lblDtEntrega", this, 530, 84, 260, 24);
    {
        QFont f = lblDtEntrega->font();
        f.setBold(true);
        f.setPixelSize(15);
        lblDtEntrega->setFont(f);
    }
    bvlTiecketB = place(new Shape("bvlTiecketB", this), 530, 112, 128, 30);
    imgRetBalc = place(new Picture("imgRetBalc", bvlTiecketB), 4, 4, 22, 22);
    lblRetBalcao = titulo("lblRetBalcao", "Retirar no Balcão", bvlTiecketB, 28, 4, 98);
    bvlComeLocal = place(new Shape("bvlComeLocal", this), 662, 112, 128, 30);
    imgComeLocal = place(new Picture("imgComeLocal", bvlComeLocal), 4, 4, 22, 22);
    lblComeLocal = titulo("lblComeLocal", "Comer no local", bvlComeLocal, 28, 4, 98);
    for (Label* l : {lblRetBalcao, lblComeLocal}) {
        QFont f = l->font();
        f.setPixelSize(11);
        f.setBold(false);
        l->setFont(f);
    }
    for (Picture* box : {imgRetBalc, imgComeLocal}) {
        box->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080; }"));
        box->setCursor(Qt::PointingHandCursor);
    }
    imgMarcado = new Picture("imgMarcado", this);
    imgMarcado->setPicture(QPixmap(QStringLiteral(":/desk/marcado.png")));
    imgMarcado->hide();
    imgClear = new Picture("imgClear", this);
    imgClear->hide();

    // --- amounts
    struct Linha {
        Label** titulo;
        const char* nomeTitulo;
        const char* texto;
        Label** valor;
        const char* nomeValor;
    };
    const Linha linhas[] = {
        {&lblTit_VrPedido, "lblTit_VrPedido", "Valor Pedido", &lblValorPedido, "lblValorPedido"},
        {&lblDescTxEnt, "lblDescTxEnt", "Taxa Entrega", &lblValorEntrega, "lblValorEntrega"},
        {&lblDescTimeEnt, "lblDescTimeEnt", "Tempo de Entrega", &lblTempoEntrega,
         "lblTempoEntrega"},
        {&lblTit_VrDesconto, "lblTit_VrDesconto", "Vr. Desconto", &lblValorDesconto,
         "lblValorDesconto"},
        {&lblDescTotal, "lblDescTotal", "Total", &lblMensagemValorTotal,
         "lblMensagemValorTotal"},
    };
    int y = 150;
    for (const Linha& l : linhas) {
        *l.titulo = titulo(l.nomeTitulo, l.texto, this, 530, y, 130);
        *l.valor = valor(l.nomeValor, this, 660, y, 130);
        (*l.valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        y += 22;
    }
    {
        QFont f = lblMensagemValorTotal->font();
        f.setBold(true);
        f.setPixelSize(16);
        lblMensagemValorTotal->setFont(f);
        lblDescTotal->setFont(f);
    }

    // --- payment panel
    panRecebimento = place(new QFrame(this), 530, 266, 260, 220);
    panRecebimento->setObjectName(QStringLiteral("panRecebimento"));
    panRecebimento->setFrameShape(QFrame::StyledPanel);
    dbgRecebe = place(grade("dbgRecebe", panRecebimento), 4, 4, 252, 180);
    dbgRecebe->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRecebe->setSelectionMode(QAbstractItemView::SingleSelection);
    dtsMovCaixa = new DataSetModel(
        cdsMovCaixa, {{"NMTIPORECE", u("Tipo"), 126}, {"VRMOVIVENDDLV", u("Valor"), 0}}, this);
    dtsMovCaixa->setObjectName(QStringLiteral("dtsMovCaixa"));
    dtsMovCaixa->attachView(dbgRecebe);
    dbgRecebeDesenho = new GridDelegate(dbgRecebe);
    dbgRecebe->setItemDelegate(dbgRecebeDesenho);
    lblTit_Troco = titulo("lblTit_Troco", "Troco", panRecebimento, 4, 190, 60, 24);
    lblMensagemTroco = valor("lblMensagemTroco", panRecebimento, 66, 190, 188, 24);
    lblMensagemTroco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // --- command buttons, two rows: consumer and address, then the order
    const int bw = 126, bh = 38, gap = 4;
    auto botao = [&](const char* name, const char* caption, int col, int row) {
        return place(new CommandButton(name, u(caption), this), 8 + col * (bw + gap),
                     516 + row * (bh + gap), bw, bh);
    };
    dxfPesqCons = botao("dxfPesqCons", " Pesquisa      Consu.    F2", 0, 0);
    dxfPesqCons->setToolTip(u("Pesquisar Consumidor"));
    sbtEditarConsumidor = botao("sbtEditarConsumidor", "Editar Consu. F3", 1, 0);
    sbtEditarConsumidor->setToolTip(u("Editar Consumidor"));
    sbtNovoCons = botao("sbtNovoCons", "Novo Consumidor   F8", 2, 0);
    sbtNovoCons->setToolTip(u("Novo Consumidor"));
    sbtEndEntrega = botao("sbtEndEntrega", "Endereço Entrega F4", 3, 0);
    sbtHistoricoEndereco = botao("sbtHistoricoEndereco", "Histórico/ Outros Endereços F5", 4, 0);
    dxfHistoricoPedidos = botao("dxfHistoricoPedidos", "Histórico Pedidos F6", 5, 0);
    dxfNovoPedido = botao("dxfNovoPedido", "Novo Pedido F12", 0, 1);
    dxfAlterarPedido = botao("dxfAlterarPedido", "Adicionar Produto F10", 1, 1);
    dxfCancelarProduto = botao("dxfCancelarProduto", "Cancelar Produto F11", 2, 1);
    dxfRecebimento = botao("dxfRecebimento", "Forma de Pagamento\nF9", 3, 1);
    dxfDataEntrega = botao("dxfDataEntrega", "Data de Entrega (Alt+D)", 4, 1);
    dxfSair = botao("dxfSair", "Voltar\nEsc", 5, 1);

    // --- date-and-time panel of scheduled orders, hidden until asked for
    panDataHora = new QFrame(this);
    panDataHora->setObjectName(QStringLiteral("panDataHora"));
    panDataHora->setGeometry(0, 0, 367, 190);
    panDataHora->setAutoFillBackground(true);
    panDataHora->setStyleSheet(QStringLiteral("QFrame#panDataHora { background: white; }"));
    Shape2 = place(new Shape("Shape2", panDataHora), 0, 0, 367, 190);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 2px solid #CC5B2C; }"));
    lblSaldoExtrato = titulo("lblSaldoExtrato", "Informe a data/hora da entrega", panDataHora, 12,
                             10, 300, 24);
    lblExData = titulo("lblExData", "Data\nEx: 01/01/2023", panDataHora, 12, 46, 110, 36);
    edtDataEncomenda = place(new QLineEdit(panDataHora), 124, 50, 110, 28);
    edtDataEncomenda->setObjectName(QStringLiteral("edtDataEncomenda"));
    edtDataEncomenda->setMaxLength(10);
    edtDataEncomenda->setEnabled(false);
    sbtDataEncomenda = place(new CommandButton("sbtDataEncomenda", u("Data (Alt+&V)"), panDataHora),
                             240, 48, 115, 32);
    lblExHora = titulo("lblExHora", "Horário\nEx: 12:00", panDataHora, 12, 94, 110, 36);
    edtHoraEncomenda = place(new QLineEdit(panDataHora), 124, 98, 70, 28);
    edtHoraEncomenda->setObjectName(QStringLiteral("edtHoraEncomenda"));
    edtHoraEncomenda->setInputMask(QStringLiteral("09:99;_"));
    edtHoraEncomenda->setMaxLength(5);
    blbOk = place(new CommandButton("blbOk", u("&OK"), panDataHora), 124, 142, 110, 36);
    blbSair = place(new CommandButton("blbSair", u("X"), panDataHora), 333, 6, 28, 24);
    panDataHora->hide();
}

void TfrmPedido::connectHandlers() {
    auto cmd = [this](void (TfrmPedido::*handler)()) {
        return [this, handler] { executaComando([this, handler] { (this->*handler)(); }); };
    };
    const std::pair<QPushButton*, void (TfrmPedido::*)()> botoes[] = {
        {dxfTelefone, &TfrmPedido::dxfTelefoneClick},
        {dxfPesqCons, &TfrmPedido::dxfPesqConsClick},
        {sbtEditarConsumidor, &TfrmPedido::sbtEditarConsumidorClick},
        {sbtNovoCons, &TfrmPedido::sbtNovoConsClick},
        {sbtEndEntrega, &TfrmPedido::sbtEndEntregaClick},
        {sbtHistoricoEndereco, &TfrmPedido::sbtHistoricoEnderecoClick},
        {dxfHistoricoPedidos, &TfrmPedido::dxfHistoricoPedidosClick},
        {dxfNovoPedido, &TfrmPedido::dxfNovoPedidoClick},
        {dxfAlterarPedido, &TfrmPedido::dxfAlterarPedidoClick},
        {dxfCancelarProduto, &TfrmPedido::dxfCancelarProdutoClick},
        {dxfRecebimento, &TfrmPedido::dxfRecebimentoClick},
        {dxfDataEntrega, &TfrmPedido::dxfDataEntregaClick},
        {dxfSair, &TfrmPedido::dxfSairClick},
        {dxfRolaCima, &TfrmPedido::dxfRolaCimaClick},
        {dxfRolaBaixo, &TfrmPedido::dxfRolaBaixoClick},
        {sbtDataEncomenda, &TfrmPedido::sbtDataEncomendaClick},
        {blbOk, &TfrmPedido::blbOkClick},
        {blbSair, &TfrmPedido::blbSairClick},
    };
    for (const auto& [button, handler] : botoes) connect(button, &QPushButton::clicked, this, cmd(handler));
    connect(imgRetBalc, &Picture::clicked, this, cmd(&TfrmPedido::imgRetBalcClick));
    connect(imgComeLocal, &Picture::clicked, this, cmd(&TfrmPedido::imgComeLocalClick));
    connect(edtTelefone, &QLineEdit::textChanged, this, [this] {
        if (telefonePorCodigo_ == 0) {
            executaComando([this] { edtTelefoneChange(); });
            return;
        }
        if (erroTelefone_) return;
        try {
            edtTelefoneChange();
        } catch (...) {
            erroTelefone_ = std::current_exception();
        }
    });
    connect(dbgHistorico, &QAbstractItemView::doubleClicked, this,
            cmd(&TfrmPedido::dbgHistoricoDblClick));
    // A column is entered by the attendant; the current cell that a grid
    // takes when its data is reloaded or moved by code enters nothing.
    auto colunaEntrada = [this](DataSetModel* modelo, void (TfrmPedido::*handler)()) {
        return [this, modelo, handler] {
            if (!modelo->followingDataSet()) executaComando([this, handler] { (this->*handler)(); });
        };
    };
    connect(dbgHistorico->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            colunaEntrada(dtsHistoricoVendas, &TfrmPedido::dbgHistoricoColEnter));
    connect(dbgRecebe->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            colunaEntrada(dtsMovCaixa, &TfrmPedido::dbgHistoricoColEnter));
    connect(dbgHistoricoItens->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            colunaEntrada(dtsHistItemVendas, &TfrmPedido::dbgHistoricoItensColEnter));
    connect(dtsHistoricoVendas, &DataSetModel::dataSetChanged, this,
            [this] { dtsHistoricoVendasDataChange(); });
    connect(dtsHistItemVendas, &DataSetModel::dataSetChanged, this,
            [this] { dtsHistItemVendasDataChange(); });

    // Cell drawing: the order grid's behaviour also draws the payment grid.
    auto desenhoHistorico = [this](QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) {
        return dbgHistoricoDrawColumnCell(p, o, i);
    };
    dbgHistoricoDesenho->drawColumnCell = desenhoHistorico;
    dbgRecebeDesenho->drawColumnCell = desenhoHistorico;
    dbgHistoricoItensDesenho->drawColumnCell = [this](QPainter* p, const QStyleOptionViewItem& o,
                                                      const QModelIndex& i) {
        return dbgHistoricoItensDrawColumnCell(p, o, i);
    };

    // Data-set events. They run inside the command that moved the data set,
    // so their failures end that command.
    cdsHistoricoVendas.afterScroll = [this](platform::ClientDataSet&) {
        cdsHistoricoVendasAfterScroll();
    };
    cdsControleAcess.afterOpen = [this](platform::ClientDataSet&) { cdsControleAcessAfterOpen(); };

    // Display texts: the fields exist once the data sets have been created;
    // their hooks survive every later load.
    cdsHistoricoVendas.createDataSet();
    cdsHistoricoVendas.fieldByName("IDSTCOMANDA").onGetText =
        [this](const platform::Field& f, bool) { return cdsHistoricoVendasIDSTCOMANDAGetText(f); };
    cdsHistoricoVendas.fieldByName("DSCOMANDA").onGetText =
        [this](const platform::Field& f, bool) { return cdsHistoricoVendasDSCOMANDAGetText(f); };
    cdsHistoricoVendas.fieldByName("IDORGCMDVENDA").onGetText =
        [this](const platform::Field& f, bool) { return cdsHistoricoVendasIDORGCMDVENDAGetText(f); };
    cdsHistoricoVendas.close();
    cdsHistItemVendas.createDataSet();
    cdsHistItemVendas.fieldByName("IDSTPRCOMVEN").onGetText =
        [this](const platform::Field& f, bool) { return cdsHistItemVendasIDSTPRCOMVENGetText(f); };
    cdsHistItemVendas.close();
}

bool TfrmPedido::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A release that arrives while a key's command runs (its modal screen is
    // open) must not make the same press count as new when it travels on.
    if ((type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) && !teclaEmCurso_)
        teclaAtual_ = nullptr;
    if (type != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QDialog::eventFilter(watched, event);

    // A key the focused control leaves unhandled travels on to its parents;
    // the screen acts on it once, where it first arrives.
    if (teclaAtual_ == event && primeiroReceptor_ && widget->isAncestorOf(primeiroReceptor_))
        return QDialog::eventFilter(watched, event);
    teclaAtual_ = event;
    primeiroReceptor_ = widget;
    const bool emCursoAntes = teclaEmCurso_;
    teclaEmCurso_ = true;
    struct Fim {
        bool& flag;
        bool antes;
        ~Fim() { flag = antes; }
    } fim{teclaEmCurso_, emCursoAntes};

    // Key preview: the screen sees the key before the focused control.
    auto* key = static_cast<QKeyEvent*>(event);
    int code = key->key();
    const Qt::KeyboardModifiers shift = key->modifiers() & ~Qt::KeypadModifier;
    executaComando([&] { FormKeyDown(code, shift); });
    if (code == 0 || isHidden()) return true;

    if (watched == edtTelefone) {
        // Enter has run its command above; the box does nothing more with it.
        if (code == Qt::Key_Return || code == Qt::Key_Enter) return true;
        if (caractereDigitado(*key)) {
            QChar c = key->text().at(0);
            executaComando([&] { edtTelefoneKeyPress(c); });
            if (c.isNull()) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPedido::showEvent(QShowEvent* event) {
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
    executaComando([this] { FormShow(); });
}

void TfrmPedido::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TfrmPedido::event(QEvent* event) {
    // The order grid is the active grid whenever the screen is activated.
    if (event->type() == QEvent::WindowActivate) executaComando([this] { dbgHistoricoColEnter(); });
    return QDialog::event(event);
}

}  // namespace desk
