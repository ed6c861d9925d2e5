// Delivery date and scheduled orders: the delivery date of the current order
// from the host's calendar, and, for scheduled orders, the date-and-time
// panel whose confirmed text the new order carries.
#include <QLineEdit>
#include <QtMath>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::DateTime;

namespace {

// A whole number as the time box holds it: leading blanks, then digits only.
bool inteiro(const std::string& texto, int& valor) {
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ') ++i;
    if (i == texto.size()) return false;
    valor = 0;
    for (; i < texto.size(); ++i) {
        if (texto[i] < '0' || texto[i] > '9') return false;
        valor = valor * 10 + (texto[i] - '0');
    }
    return true;
}

bool avisa(TfrmPedido& t, const char* chave) {
    host::Mensagem(t.msgPadrao.Msg(chave), "", "N", "N", 3);
    return false;
}

}  // namespace

std::string TfrmPedido::horaEncomenda() const {
    // The box keeps the colon; untyped digit places read as blanks. The
    // hour's first digit is optional: an hour of one digit reads with the
    // blank first (" 9:30").
    const QString shown = edtHoraEncomenda->displayText();
    std::string out;
    for (QChar c : shown) out += (c == QLatin1Char('_')) ? ' ' : c.toLatin1();
    if (out.size() >= 2 && out[0] != ' ' && out[1] == ' ') std::swap(out[0], out[1]);
    return out;
}

void TfrmPedido::dxfDataEntregaClick() {
    if (FIdTipoPedido == "E") {
        panDataHora->move(qRound(width() / 2.0), qRound(height() / 2.0));
        panDataHora->setEnabled(true);
        panDataHora->show();
        panDataHora->raise();
        sbtDataEncomenda->setEnabled(true);
        edtTelefone->setEnabled(false);
        edtHoraEncomenda->setFocus();  // the date comes from the calendar button (Alt+V)
        return;
    }
    std::string data;
    host::hbq00002().TouchCalendar(0, FCor1, FCor2, data);
    const DateTime hoje = DateTime::today();
    if (data.empty()) {
        data = platform::DateToStr(hoje);
    } else if (hoje > platform::StrToDate(data).date()) {
        host::Mensagem(msgPadrao.Msg("DATA_ENTREGA"), "", "N", "N", 3);
        return;
    }
    lblDtEntrega->setCaption(data);
    const std::string nrVendaRest = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    const std::string nrComanda = screen::text(cdsHistoricoVendas, "NRCOMANDA");
    host::MensagemMetodo(setDataEntrega(FCdFilial, nrVendaRest, nrComanda, data, FIdTipoPedido), true,
                         0, "setDataEntrega", "Cli_Ped04700",
                         FCdFilial + "-" + nrComanda + "-" + nrVendaRest + "-" + data, FIdEsquema);
    recarregaPedido(nrVendaRest);
}

void TfrmPedido::sbtDataEncomendaClick() {
    std::string data;
    host::hbq00002().TouchCalendar(0, FCor1, FCor2, data);
    edtDataEncomenda->setText(QString::fromStdString(data));
}

bool TfrmPedido::vd_DataHora() {
    const std::string data = edtDataEncomenda->text().toStdString();
    if (host::EmptyString(data)) return avisa(*this, "DATA_VAZIO");
    DateTime dia;
    if (!platform::TryStrToDate(data, dia)) return avisa(*this, "DATA_INVALIDA");
    if (DateTime::today() > dia.date()) return avisa(*this, "DATA_ENTREGA");
    // Only the date counts as past: today at any time, 00:00 included, is accepted.
    const std::string hora = horaEncomenda();
    const std::string horas = platform::utf8::mid(hora, 0, 2);
    if (hora.empty() || host::EmptyString(horas)) return avisa(*this, "HORA_VAZIO");
    const std::string minutos = platform::utf8::mid(hora, 3, 2);
    int h = 0, m = 0;
    if (!inteiro(horas, h) || h > 23 || minutos.empty() || !inteiro(minutos, m) || m > 59)
        return avisa(*this, "HORA_INVALIDA");
    return true;
}

void TfrmPedido::blbOkClick() {
    if (!vd_DataHora()) return;
    panDataHora->hide();
    const std::string texto = edtDataEncomenda->text().toStdString() + " " + horaEncomenda() + ":00";
    lblDtEntrega->setCaption(texto);
    FDtHrAgendada = texto;
    // Recorded on the order the host opened the screen with (none: no order changes).
    host::MensagemMetodo(setDataEntrega(FCdFilial, FNrVendaRest, FNrComandaParam, texto, FIdTipoPedido),
                         true, 0, "setDataEntrega", "Cli_Ped04700",
                         FCdFilial + "-" + screen::text(cdsHistoricoVendas, "NRCOMANDA") + "-" +
                             screen::text(cdsHistoricoVendas, "NRVENDAREST") + "-" + texto,
                         FIdEsquema);
    edtDataEncomenda->clear();
    edtHoraEncomenda->clear();
    sbtDataEncomenda->setEnabled(false);
    FDataHoraInformada = true;
    edtTelefone->setEnabled(true);
    edtTelefone->setFocus();
}

void TfrmPedido::blbSairClick() {
    panDataHora->hide();
    edtDataEncomenda->clear();
    edtHoraEncomenda->clear();
    sbtDataEncomenda->setEnabled(false);
    edtTelefone->setEnabled(true);
    edtTelefone->setFocus();
}

}  // namespace desk
