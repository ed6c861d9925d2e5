#include "app/payment/control_log_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/data/format.h"

namespace app::payment {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QTableWidget* readOnlyTable(const QStringList& titles, const QString& objectName, QWidget* parent) {
    auto* table = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void setRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// IDRESULTADO as the attendant reads it; LogControleAcess entries have none.
QString resultText(const StoredControlLogEntry& s) {
    switch (s.result) {
        case 'P': return QStringLiteral("Permitido");
        case 'A': return QStringLiteral("Autorizado por %1").arg(q(s.cdOperAutor));
        case 'R': return QStringLiteral("Recusado");
        default: return {};
    }
}

QString momentText(const platform::DateTime& moment) {
    return moment == platform::DateTime() ? QString() : q(platform::DateTimeToStr(moment));
}

}  // namespace

ControlLogDialog::ControlLogDialog(platform::db::Connection& db, QWidget* parent)
    : QDialog(parent), db_(db) {
    setWindowTitle(QStringLiteral("Registro de acessos"));
    setObjectName(QStringLiteral("ControlLogDialog"));
    auto* layout = new QVBoxLayout(this);
    entries_ = readOnlyTable({QStringLiteral("Nº"), QStringLiteral("Momento"),
                              QStringLiteral("Usuário"), QStringLiteral("Filial"),
                              QStringLiteral("Caixa"), QStringLiteral("Operação"),
                              QStringLiteral("Operador"), QStringLiteral("Valor"),
                              QStringLiteral("Pedido"), QStringLiteral("Comanda"),
                              QStringLiteral("Descrição"), QStringLiteral("Texto"),
                              QStringLiteral("Resultado")},
                             QStringLiteral("grdRegistros"), this);
    layout->addWidget(entries_, 2);
    layout->addWidget(new QLabel(QStringLiteral("Pagamentos substituídos"), this));
    replaced_ = readOnlyTable({QStringLiteral("Removido em"), QStringLiteral("Pedido"),
                               QStringLiteral("Linha"), QStringLiteral("Tipo"),
                               QStringLiteral("Forma"), QStringLiteral("Valor"),
                               QStringLiteral("Cartão (final)")},
                              QStringLiteral("grdPagamentosSubstituidos"), this);
    layout->addWidget(replaced_, 1);
    notice_ = new QLabel(QStringLiteral("F5: ler de novo · Esc: fechar"), this);
    layout->addWidget(notice_);
    connect(entries_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showReplaced(row); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &ControlLogDialog::reload);
    resize(960, 560);
    reload();
}

void ControlLogDialog::reload() {
    try {
        rows_ = readControlLog(db_);
    } catch (const std::exception& e) {
        rows_.clear();
        notice_->setText(QStringLiteral("O registro de acessos não pôde ser lido. Detalhes: %1")
                             .arg(QString::fromUtf8(e.what())));
    }
    entries_->setRowCount(static_cast<int>(rows_.size()));
    int row = 0;
    for (const StoredControlLogEntry& s : rows_) {
        const ControlLogEntry& e = s.entry;
        setRow(entries_, row++,
               {QString::number(s.sequence), momentText(s.moment), q(s.hostUser), q(e.cdFilial),
                q(e.cdCaixa), q(e.operation), q(e.cdOperador + " " + e.nmOperador).trimmed(),
                QString::number(e.number), q(e.nrVendaRest), q(e.nrComanda), q(e.dsComanda),
                q(e.text2.empty() ? e.text1 : e.text2), resultText(s)});
    }
    entries_->resizeColumnsToContents();
    if (!rows_.empty()) entries_->setCurrentCell(0, 0);
    else showReplaced(-1);
    entries_->setFocus();
}

void ControlLogDialog::showReplaced(int row) {
    replaced_->setRowCount(0);
    if (row < 0 || static_cast<size_t>(row) >= rows_.size() || rows_[static_cast<size_t>(row)].replacedLines == 0)
        return;
    std::vector<ReplacedPaymentLine> lines;
    try {
        lines = replacedPaymentLines(db_, rows_[static_cast<size_t>(row)].sequence);
    } catch (const std::exception& e) {
        notice_->setText(QStringLiteral("Os pagamentos substituídos não puderam ser lidos. "
                                        "Detalhes: %1")
                             .arg(QString::fromUtf8(e.what())));
        return;
    }
    replaced_->setRowCount(static_cast<int>(lines.size()));
    int r = 0;
    for (const ReplacedPaymentLine& l : lines)
        setRow(replaced_, r++,
               {momentText(l.removedAt), q(l.nrVendaRest), q(l.nrSeqMovDlv),
                l.kind == "S" ? QStringLiteral("Troco") : QStringLiteral("Pagamento"),
                q(l.nmTipoRece.empty() ? l.cdTipoRece : l.cdTipoRece + " " + l.nmTipoRece),
                q(platform::FormatCurrency(l.amount)), q(l.cardEnd)});
    replaced_->resizeColumnsToContents();
}

}  // namespace app::payment
