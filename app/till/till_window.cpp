/*
 * Shows the till's data and six order parameters, runs the desk on request and logs what came
 * back. The button, F5 and openDeskOn all end in openDesk, which passes the fields to the
 * openDesk_ callback and formats its result or exception as one line. running_ admits one desk at
 * a time, and the signals deskOpened and deskClosed frame each run. Tools and panels added later
 * go into layouts that the constructor leaves ready.
 */
#include "app/till/till_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/till/result_log.h"

namespace app {

TillWindow::TillWindow(const TillInfo& info, OpenDesk openDesk, QWidget* parent)
    : QMainWindow(parent), openDesk_(std::move(openDesk)) {
    setWindowTitle(QStringLiteral("Caixa %1 - %2").arg(info.till, info.branch));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* tillBox = new QGroupBox(QStringLiteral("Caixa"), central);
    auto* tillForm = new QFormLayout(tillBox);
    tillForm->addRow(QStringLiteral("Filial:"), new QLabel(info.branch, tillBox));
    tillForm->addRow(QStringLiteral("Caixa:"), new QLabel(info.till, tillBox));
    tillForm->addRow(QStringLiteral("Operador:"), new QLabel(info.operatorName, tillBox));
    tillForm->addRow(QStringLiteral("Banco de dados:"), new QLabel(info.database, tillBox));
    layout->addWidget(tillBox);
    problem_ = new QLabel(central);
    problem_->setObjectName(QStringLiteral("lblProblema"));
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #B00020; font-weight: bold; }"));
    // Takes no room until setProblem receives a text; an empty text hides it again.
    problem_->hide();
    layout->addWidget(problem_);

    auto* paramBox = new QGroupBox(QStringLiteral("Parâmetros do pedido delivery"), central);
    auto* paramForm = new QFormLayout(paramBox);
    const char* labels[6] = {"Número do pedido (NRVENDAREST):",
                             "Telefone:",
                             "Descrição do pedido (DSCOMANDA):",
                             "Número da comanda (NRCOMANDA):",
                             "Código do consumidor:",
                             "Tipo do pedido (D = entrega, E = encomenda):"};
    const char* names[6] = {"edtNrVendaRest", "edtTelefone",     "edtDsComanda",
                            "edtNrComanda",   "edtCdConsumidor", "edtIdTipoPedido"};
    // The position is the contract: labels, names, edits_ and the arrays of setParams and params()
    // share one order. Moving an entry in one of them alone would send a value to the wrong
    // parameter.
    for (size_t i = 0; i < 6; ++i) {
        edits_[i] = new QLineEdit(paramBox);
        edits_[i]->setObjectName(QString::fromLatin1(names[i]));
        paramForm->addRow(QString::fromUtf8(labels[i]), edits_[i]);
    }
    edits_[5]->setMaxLength(1);
    layout->addWidget(paramBox);

    open_ = new QPushButton(QStringLiteral("Pedido delivery (F5)"), central);
    open_->setObjectName(QStringLiteral("btnDelivery"));
    open_->setMinimumHeight(48);
    connect(open_, &QPushButton::clicked, this, &TillWindow::openDesk);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &TillWindow::openDesk);
    layout->addWidget(open_);
    tools_ = new QHBoxLayout;
    // The stretch stays last and keeps the tool buttons to the left; addTool relies on it being
    // there.
    tools_->addStretch(1);
    layout->addLayout(tools_);
    panels_ = new QVBoxLayout;
    layout->addLayout(panels_);

    log_ = new QPlainTextEdit(central);
    log_->setReadOnly(true);
    log_->setObjectName(QStringLiteral("memLog"));
    layout->addWidget(new QLabel(QStringLiteral("Retornos do delivery:"), central));
    layout->addWidget(log_, 1);
    setCentralWidget(central);
    resize(560, 560);
}

void TillWindow::setParams(const std::array<QString, 6>& params) {
    for (size_t i = 0; i < 6; ++i) edits_[i]->setText(params[i]);
}

platform::VariantArray TillWindow::params() const {
    platform::VariantArray out;
    // Gives six texts in every case, trimmed at both ends; an empty field becomes an empty string,
    // not null.
    for (const QLineEdit* e : edits_) out.emplace_back(e->text().trimmed().toStdString());
    return out;
}

void TillWindow::appendLog(const QString& line) { log_->appendPlainText(line); }

void TillWindow::setProblem(const QString& problem) {
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

QPushButton* TillWindow::makeButton(const QString& text, const QString& objectName,
                                    std::function<void()> action) {
    auto* button = new QPushButton(text, centralWidget());
    button->setObjectName(objectName);
    // Connected with this window as context, so the action is no longer called once the window is
    // destroyed.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return button;
}

QPushButton* TillWindow::addTool(const QString& text, const QString& objectName,
                                 std::function<void()> action) {
    QPushButton* button = makeButton(text, objectName, std::move(action));
    // Inserts before the closing stretch. The first tool finds a count of 1 and goes to index 0,
    // the second finds 2 and goes to index 1, so tools stand in the order they were added.
    tools_->insertWidget(tools_->count() - 1, button);
    return button;
}

void TillWindow::addPanel(QWidget* panel) { panels_->addWidget(panel); }

void TillWindow::openDeskOn(const QString& telephone, const QString& cdConsumidor) {
    // Tested here as well as in openDesk, because otherwise setParams would overwrite the fields
    // while a desk is still open.
    if (running_) return;
    // The till's order kind stays: a call on a delivery till is a delivery.
    setParams({QString(), telephone, QString(), QString(), cdConsumidor, edits_[5]->text()});
    openDesk();
}

void TillWindow::openDesk() {
    // Disabling the button does not stop the F5 shortcut or openDeskOn; this flag does, should
    // either arrive while the callback is running.
    if (running_) return;  // one desk at a time
    running_ = true;
    open_->setEnabled(false);
    emit deskOpened();
    QString line;
    // A std::exception from the desk becomes a log line, so the lines that free the button and the
    // flag still run.
    try {
        const platform::Variant result = openDesk_(params());
        line = QStringLiteral("result: ") + QString::fromStdString(formatResult(result));
    } catch (const std::exception& e) {
        line = QStringLiteral("error: ") + QString::fromUtf8(e.what());
    }
    // The window is ready again before deskClosed is emitted, so a slot connected to it may open
    // the next desk at once.
    open_->setEnabled(true);
    running_ = false;
    appendLog(line);
    emit deskClosed(line);
}

QPushButton* TillWindow::addAccessLogButton(std::function<void()> open) {
    // Passed as a copy, since the F6 shortcut below needs the same action.
    QPushButton* button =
        makeButton(QStringLiteral("Registro de acessos (F6)"), QStringLiteral("btnRegistroAcessos"), open);
    if (auto* layout = qobject_cast<QVBoxLayout*>(centralWidget()->layout()))
        layout->insertWidget(layout->indexOf(open_) + 1, button);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, open);
    return button;
}

}  // namespace app
