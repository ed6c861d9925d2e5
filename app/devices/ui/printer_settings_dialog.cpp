/*
 * Edits the list of printers and tries them out before anything is saved. printers_ holds the
 * working copy and the form shows one entry, whose index is current_; storeForm() copies the
 * widgets back and showPrinter() loads another entry, so the form is stored before the list is
 * saved, tested or extended. Test page and drawer commands run on the edited values through
 * deviceStep(), which turns exceptions into a message. save() checks the whole list, writes the
 * file and passes the list to onSaved; reject() asks before dropping unsaved changes.
 */
#include "app/devices/ui/printer_settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/common/dialog_parts.h"
#include "app/dialogs/message_dialogs.h"
#include "devices/device_error.h"
#include "devices/printer.h"
#include "devices/printer_registry.h"
#include "host/consiste.h"

namespace app {

namespace {

using devices::CodePage;
using devices::PrinterSettings;
using devices::TransportKind;

// Narrower than either paper's columns() value, 42 or 48, so the ruled lines and the centred title
// fit on both.
constexpr int kReceiptColumns = 38;
const QString kTitle = QStringLiteral("Impressoras");

// The transport list, in the order of its pages.
constexpr TransportKind kTransports[] = {TransportKind::File, TransportKind::DeviceFile,
                                         TransportKind::Serial, TransportKind::Tcp};
// The order of the combo box entries; showPrinter() and storeForm() use the position here as the
// index there.
constexpr CodePage kCodePages[] = {CodePage::CP860, CodePage::CP850, CodePage::CP858};

template <typename T, std::size_t N>
int indexIn(const T (&table)[N], T value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return static_cast<int>(i);
    return 0;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string ss(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

QSpinBox* numberBox(int low, int high, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    return box;
}

// A name no printer of the list has yet.
std::string freeName(const std::vector<PrinterSettings>& printers) {
    // Takes the lowest free number: with impressora1 and impressora3 in the list it returns
    // impressora2. A finite list cannot take every number, so the loop ends.
    for (int n = 1;; ++n) {
        const std::string name = "impressora" + std::to_string(n);
        bool taken = false;
        for (const auto& p : printers) taken = taken || p.name == name;
        if (!taken) return name;
    }
}

}  // namespace

// Puts the settings in use next to accented letters in both cases, so one sheet shows which entry
// printed it and whether its code page suits the printer.
std::string testPageText(const PrinterSettings& printer, const QDateTime& when) {
    const std::string rule = host::Replicate("-", kReceiptColumns);
    std::string text;
    auto line = [&text](const std::string& s) { text += s + "\n"; };
    line(rule);
    line(host::Centraliza("TESTE DE IMPRESSÃO", kReceiptColumns));
    line(rule);
    line("Impressora: " + printer.name);
    line("Porta: " + printer.port + "  Tipo: " + (printer.kind.empty() ? "qualquer" : printer.kind));
    line("Canal: " + printer.describe());
    line("Página de código: " + std::string(devices::codePageName(printer.codePage)));
    line("Papel: " + std::to_string(printer.paperWidthMm) + " mm");
    line("Data: " + when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toStdString());
    line(" ");
    line("Minúsculas: á à â ã é ê í ó ô õ ú ü ç");
    line("Maiúsculas: Á À Â Ã É Ê Í Ó Ô Õ Ú Ü Ç");
    line("Açaí, pão de queijo e café com");
    line("leite para João e Conceição.");
    line("R$ 1.234,56  nº 10  1ª via");
    line(rule);
    return text;
}

PrinterSettingsDialog::PrinterSettingsDialog(QString settingsFile, QWidget* parent)
    : QDialog(parent), settingsFile_(std::move(settingsFile)) {
    setObjectName(QStringLiteral("frmImpressoras"));
    setWindowTitle(kTitle);
    resize(720, 480);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstImpressoras"));
    auto* add = new QPushButton(QStringLiteral("&Nova"), this);
    add->setObjectName(QStringLiteral("btnNova"));
    auto* remove = new QPushButton(QStringLiteral("&Remover"), this);
    remove->setObjectName(QStringLiteral("btnRemover"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    auto* left = new QVBoxLayout;
    auto* listLabel = new QLabel(QStringLiteral("&Impressoras:"), this);
    listLabel->setBuddy(list_);
    left->addWidget(listLabel);
    left->addWidget(list_, 1);
    left->addLayout(listButtons);

    // Creates the widgets that showPrinter() and storeForm() touch, so it must run before the list
    // signal is connected.
    form_ = buildForm();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(form_, 2);

    auto* print = new QPushButton(QStringLiteral("Imprimir &teste"), this);
    print->setObjectName(QStringLiteral("btnImprimirTeste"));
    auto* drawer = new QPushButton(QStringLiteral("Testar &gaveta"), this);
    drawer->setObjectName(QStringLiteral("btnTestarGaveta"));
    kick_ = new QPushButton(QStringLiteral("&Abrir gaveta"), this);
    kick_->setObjectName(QStringLiteral("btnAbrirGaveta"));
    auto* saveButton = new QPushButton(QStringLiteral("&Salvar"), this);
    saveButton->setObjectName(QStringLiteral("btnSalvar"));
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    // In a QDialog push buttons are auto-default, so Enter in a text field would press one of
    // them, perhaps a command that reaches the printer.
    for (QPushButton* b : {add, remove, print, drawer, kick_, saveButton, close})
        b->setAutoDefault(false);
    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {print, drawer, kick_}) actions->addWidget(b);
    actions->addStretch(1);
    actions->addWidget(saveButton);
    actions->addWidget(close);

    situation_ = new QLabel(this);
    situation_->setObjectName(QStringLiteral("lblSituacao"));
    situation_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(situation_);
    layout->addLayout(actions);

    // The order matters: current_ still names the row being left, so its edits are stored before
    // showPrinter() overwrites the widgets.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        storeForm();
        showPrinter(row);
    });
    connect(add, &QPushButton::clicked, this, &PrinterSettingsDialog::addPrinter);
    connect(remove, &QPushButton::clicked, this, &PrinterSettingsDialog::removePrinter);
    connect(print, &QPushButton::clicked, this, &PrinterSettingsDialog::printTestPage);
    connect(drawer, &QPushButton::clicked, this, &PrinterSettingsDialog::testDrawer);
    connect(kick_, &QPushButton::clicked, this, &PrinterSettingsDialog::kickDrawer);
    connect(saveButton, &QPushButton::clicked, this, &PrinterSettingsDialog::save);
    connect(close, &QPushButton::clicked, this, &PrinterSettingsDialog::reject);

    try {
        QSettings ini(settingsFile_, QSettings::IniFormat);
        // If reading throws, the assignment never happens and the dialog opens with an empty list.
        printers_ = devices::readPrinterSettings(ini);
    } catch (const devices::DeviceError& e) {
        // Shown once the dialog is up; saving replaces the group that failed.
        const QString text = QString::fromUtf8(e.what());
        const QString detail = qs(e.detail());
        setSituation(text);
        // Queued, so it runs from the event loop and not inside the constructor; text and detail
        // are captured by value because the handler's locals are gone by then.
        QMetaObject::invokeMethod(
            this, [this, text, detail] { showOkMessage(QMessageBox::Warning, kTitle, text, this, detail); },
            Qt::QueuedConnection);
    }
    for (const auto& p : printers_) list_->addItem(qs(p.name));
    // Starts with the form disabled, which is how it stays when there are no printers; selecting
    // row 0 then loads it through the signal above.
    showPrinter(-1);
    if (!printers_.empty()) list_->setCurrentRow(0);
    list_->setFocus();
}

// Builds the fields, then connects them. The entries are added before the connections to
// markDirty() exist, so filling the combo boxes does not mark the dialog dirty.
QWidget* PrinterSettingsDialog::buildForm() {
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    name_ = new QLineEdit(box);
    name_->setObjectName(QStringLiteral("edtNome"));
    port_ = new QLineEdit(box);
    port_->setObjectName(QStringLiteral("edtPorta"));
    port_->setToolTip(QStringLiteral("A porta que o caixa informa (CDPORTIMPNF3)"));
    kind_ = new QLineEdit(box);
    kind_->setObjectName(QStringLiteral("edtTipo"));
    kind_->setToolTip(QStringLiteral("O tipo que o caixa informa (IDTIPOIMPNF3); vazio: qualquer"));
    fiscal_ = new QCheckBox(QStringLiteral("Impressora &fiscal"), box);
    fiscal_->setObjectName(QStringLiteral("chkFiscal"));
    transport_ = new QComboBox(box);
    transport_->setObjectName(QStringLiteral("cmbTransporte"));
    transport_->addItems({QStringLiteral("Arquivo"), QStringLiteral("Dispositivo (USB)"),
                          QStringLiteral("Porta serial"), QStringLiteral("Rede (TCP)")});
    codePage_ = new QComboBox(box);
    codePage_->setObjectName(QStringLiteral("cmbPaginaCodigo"));
    for (CodePage page : kCodePages) codePage_->addItem(qs(std::string(devices::codePageName(page))));
    paper_ = new QComboBox(box);
    paper_->setObjectName(QStringLiteral("cmbPapel"));
    paper_->addItems({QStringLiteral("80 mm"), QStringLiteral("58 mm")});
    drawerKind_ = new QComboBox(box);
    drawerKind_->setObjectName(QStringLiteral("cmbTipoGaveta"));
    drawerKind_->addItems({QStringLiteral("1 - aberta com o pino 3 em nível baixo"),
                           QStringLiteral("2 - aberta com o pino 3 em nível alto")});

    form->addRow(QStringLiteral("No&me:"), name_);
    form->addRow(QStringLiteral("&Porta do caixa:"), port_);
    form->addRow(QStringLiteral("Tip&o do caixa:"), kind_);
    form->addRow(QString(), fiscal_);
    form->addRow(QStringLiteral("&Conexão:"), transport_);
    // Must come before the connections below, since it creates pages_ and the transport fields
    // they use.
    form->addRow(buildTransportPages());
    form->addRow(QStringLiteral("Página de có&digo:"), codePage_);
    form->addRow(QStringLiteral("&Largura do papel:"), paper_);
    form->addRow(QStringLiteral("Tipo da ga&veta:"), drawerKind_);

    // Entry and page share an index, so the transport list, kTransports and the pages must keep
    // one order.
    connect(transport_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
    // textEdited fires only for typing, not for setText(). The combo, spin and check box signals
    // also fire on changes made by code, which is why markDirty() looks at loading_.
    for (QLineEdit* e : {name_, port_, kind_, filePath_, devicePath_, serialPort_, tcpHost_})
        connect(e, &QLineEdit::textEdited, this, &PrinterSettingsDialog::markDirty);
    for (QComboBox* c : {transport_, fileFormat_, codePage_, paper_, drawerKind_})
        connect(c, &QComboBox::currentIndexChanged, this, &PrinterSettingsDialog::markDirty);
    for (QSpinBox* s : {serialBaud_, tcpPort_})
        connect(s, &QSpinBox::valueChanged, this, &PrinterSettingsDialog::markDirty);
    connect(fiscal_, &QCheckBox::toggled, this, &PrinterSettingsDialog::markDirty);
    return box;
}

QWidget* PrinterSettingsDialog::buildTransportPages() {
    pages_ = new QStackedWidget(this);
    // Adds an empty page and returns its form layout. Pages are numbered in call order: file,
    // device, serial, TCP, as in kTransports.
    auto page = [this]() {
        auto* w = new QWidget(pages_);
        auto* f = new QFormLayout(w);
        f->setContentsMargins(0, 0, 0, 0);
        pages_->addWidget(w);
        return f;
    };
    QFormLayout* file = page();
    filePath_ = new QLineEdit(pages_);
    filePath_->setObjectName(QStringLiteral("edtArquivo"));
    fileFormat_ = new QComboBox(pages_);
    fileFormat_->setObjectName(QStringLiteral("cmbFormatoArquivo"));
    fileFormat_->addItems({QStringLiteral("Texto legível"), QStringLiteral("Bytes ESC/POS")});
    file->addRow(QStringLiteral("Arq&uivo:"), filePath_);
    file->addRow(QStringLiteral("Formato:"), fileFormat_);

    QFormLayout* device = page();
    devicePath_ = new QLineEdit(pages_);
    devicePath_->setObjectName(QStringLiteral("edtDispositivo"));
    device->addRow(QStringLiteral("Camin&ho:"), devicePath_);

    QFormLayout* serial = page();
    serialPort_ = new QLineEdit(pages_);
    serialPort_->setObjectName(QStringLiteral("edtPortaSerial"));
    serialBaud_ = numberBox(50, 4000000, pages_);
    serialBaud_->setObjectName(QStringLiteral("spnVelocidade"));
    serial->addRow(QStringLiteral("Camin&ho:"), serialPort_);
    serial->addRow(QStringLiteral("Velocidade em &bauds:"), serialBaud_);

    QFormLayout* tcp = page();
    tcpHost_ = new QLineEdit(pages_);
    tcpHost_->setObjectName(QStringLiteral("edtEndereco"));
    tcpPort_ = numberBox(1, 65535, pages_);
    tcpPort_->setObjectName(QStringLiteral("spnPortaRede"));
    tcp->addRow(QStringLiteral("&Endereço:"), tcpHost_);
    tcp->addRow(QStringLiteral("Porta de rede:"), tcpPort_);
    return pages_;
}

// Loads one entry into the form without storing the old one, which is the caller's job. Row -1, as
// from an empty list, leaves the form disabled and current_ at -1.
void PrinterSettingsDialog::showPrinter(int row) {
    // Set to -1 until the widgets are filled, so a storeForm() in between would do nothing instead
    // of writing a half-loaded form into an entry.
    current_ = -1;
    form_->setEnabled(row >= 0);
    if (row < 0 || static_cast<std::size_t>(row) >= printers_.size()) return;
    const PrinterSettings& p = printers_[static_cast<std::size_t>(row)];
    loading_ = true;
    name_->setText(qs(p.name));
    port_->setText(qs(p.port));
    kind_->setText(qs(p.kind));
    fiscal_->setChecked(p.fiscal);
    transport_->setCurrentIndex(indexIn(kTransports, p.transport));
    filePath_->setText(qs(p.filePath));
    fileFormat_->setCurrentIndex(p.fileFormat == devices::FileFormat::Text ? 0 : 1);
    devicePath_->setText(qs(p.devicePath));
    serialPort_->setText(qs(p.serial.portName));
    serialBaud_->setValue(p.serial.baudRate);
    tcpHost_->setText(qs(p.host));
    tcpPort_->setValue(p.tcpPort);
    codePage_->setCurrentIndex(indexIn(kCodePages, p.codePage));
    paper_->setCurrentIndex(p.paperWidthMm == 58 ? 1 : 0);
    drawerKind_->setCurrentIndex(p.drawer.kind == "2" ? 1 : 0);
    loading_ = false;
    current_ = row;
}

// Copies the widgets into the current entry. Fields with no widget here, such as parity, feedLines
// and the timeouts, keep the values they were read with, so a save does not reset them.
void PrinterSettingsDialog::storeForm() {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= printers_.size()) return;
    PrinterSettings& p = printers_[static_cast<std::size_t>(current_)];
    p.name = ss(name_);
    p.port = ss(port_);
    p.kind = ss(kind_);
    p.fiscal = fiscal_->isChecked();
    p.transport = kTransports[transport_->currentIndex()];
    p.filePath = ss(filePath_);
    p.fileFormat =
        fileFormat_->currentIndex() == 0 ? devices::FileFormat::Text : devices::FileFormat::EscPos;
    p.devicePath = ss(devicePath_);
    p.serial.portName = ss(serialPort_);
    p.serial.baudRate = serialBaud_->value();
    p.host = ss(tcpHost_);
    p.tcpPort = tcpPort_->value();
    p.codePage = kCodePages[codePage_->currentIndex()];
    p.paperWidthMm = paper_->currentIndex() == 1 ? 58 : 80;
    p.drawer.kind = drawerKind_->currentIndex() == 1 ? "2" : "1";
    if (QListWidgetItem* item = list_->item(current_)) item->setText(qs(p.name));
}

std::vector<PrinterSettings> PrinterSettingsDialog::editedPrinters() {
    storeForm();
    return printers_;
}

void PrinterSettingsDialog::addPrinter() {
    // Stored first so that freeName() sees a name typed but not yet copied into the list.
    storeForm();
    PrinterSettings p;
    p.name = freeName(printers_);
    p.fileFormat = devices::FileFormat::Text;  // a file sink a person can read
    // The entry must be in printers_ before setCurrentRow(), whose signal makes showPrinter() read
    // it by that row.
    printers_.push_back(p);
    list_->addItem(qs(p.name));
    list_->setCurrentRow(list_->count() - 1);
    markDirty();
    port_->setFocus();
}

void PrinterSettingsDialog::removePrinter() {
    const int row = current_;
    if (row < 0) return;
    current_ = -1;  // nothing to store from the row going away
    // Erased before the list item, because takeItem() can move the current row and so call
    // showPrinter(), which should find the shortened list.
    printers_.erase(printers_.begin() + row);
    delete list_->takeItem(row);
    // During takeItem() the signal may carry a row counted before the removal: with row 0 of three
    // going, it may say 1 for the item that ends up at 0. Loading again from the settled row puts
    // form, list and current_ back in step.
    showPrinter(list_->currentRow());
    markDirty();
    list_->setFocus();
}

// Returns true only once the file is written. On either failure dirty_ stays as it was, so closing
// still asks about the changes.
bool PrinterSettingsDialog::save() {
    storeForm();
    try {
        // writePrinterSettings() validates each printer but does not compare them; a clash of port
        // and kind is caught here, before the stored settings are touched.
        const devices::PrinterRegistry check(printers_);  // every printer, and no two alike
        QSettings ini(settingsFile_, QSettings::IniFormat);
        devices::writePrinterSettings(ini, printers_);
        // setValue() need not reach the file at once; sync() forces the write, and status() then
        // tells whether it worked.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw std::runtime_error("cannot write " + settingsFile_.toStdString());
    } catch (const devices::DeviceError& e) {
        showOkMessage(QMessageBox::Warning, kTitle, QString::fromUtf8(e.what()), this,
                      qs(e.detail()));
        return false;
    } catch (const std::exception& e) {
        showOkMessage(QMessageBox::Critical, kTitle,
                      QStringLiteral("Não foi possível gravar a configuração das impressoras."),
                      this, QString::fromUtf8(e.what()));
        return false;
    }
    dirty_ = false;
    setSituation(QStringLiteral("Configuração das impressoras salva."));
    // Runs after the write succeeded, so the receiver gets the list that was just saved.
    if (onSaved) onSaved(printers_);
    return true;
}

// Fills printer with a copy of the entry as edited, saved or not. Only this entry is validated, so
// a test can run while another printer in the list is incomplete.
bool PrinterSettingsDialog::currentPrinter(PrinterSettings& printer) {
    storeForm();
    if (current_ < 0) {
        setSituation(QStringLiteral("Escolha uma impressora."));
        return false;
    }
    printer = printers_[static_cast<std::size_t>(current_)];
    try {
        devices::validate(printer);
    } catch (const devices::DeviceError& e) {
        showOkMessage(QMessageBox::Warning, kTitle, QString::fromUtf8(e.what()), this,
                      qs(e.detail()));
        return false;
    }
    return true;
}

// Runs one blocking device call and returns whether it finished. The message waits until the catch
// blocks are done, because the wait cursor has to be restored before a box the user must answer.
bool PrinterSettingsDialog::deviceStep(const std::function<void()>& step) {
    QString text, detail;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        step();
    } catch (const devices::DeviceError& e) {
        text = QString::fromUtf8(e.what());
        detail = qs(e.detail());
    } catch (const std::exception& e) {
        text = QString::fromUtf8(devices::messages::kCannotCommunicate);
        detail = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (text.isEmpty()) return true;
    setSituation(text);
    showOkMessage(QMessageBox::Warning, kTitle, text, this, detail);
    return false;
}

void PrinterSettingsDialog::printTestPage() {
    PrinterSettings p;
    if (!currentPrinter(p)) return;
    const std::string page = testPageText(p, QDateTime::currentDateTime());
    if (deviceStep([&] {
            devices::Printer printer(p);
            printer.print(printer.textJob(page));
        }))
        setSituation(QStringLiteral("Página de teste enviada para a impressora %1.").arg(qs(p.name)));
}

void PrinterSettingsDialog::testDrawer() {
    PrinterSettings p;
    if (!currentPrinter(p)) return;
    bool open = false;
    // The situation line takes this result only if the query succeeded; after a failure it keeps
    // the message set by deviceStep(), not a false "Gaveta fechada."
    if (deviceStep([&] { open = devices::Printer(p).isDrawerOpen(); }))
        setSituation(open ? QStringLiteral("Gaveta aberta.") : QStringLiteral("Gaveta fechada."));
}

void PrinterSettingsDialog::kickDrawer() {
    PrinterSettings p;
    if (!currentPrinter(p)) return;
    // Success means the pulse was sent; whether the drawer moved is not asked, which is what
    // testDrawer() can tell.
    if (deviceStep([&] { devices::Printer(p).kickDrawer(); }))
        setSituation(QStringLiteral("Pulso de abertura da gaveta enviado."));
}

QString PrinterSettingsDialog::situation() const { return situation_->text(); }

void PrinterSettingsDialog::setSituation(const QString& text) { situation_->setText(text); }

void PrinterSettingsDialog::markDirty() {
    if (!loading_) dirty_ = true;
}

// Fechar, Escape and the window's close button all end here in a QDialog. Returning without
// calling the base class keeps the dialog open.
void PrinterSettingsDialog::reject() {
    storeForm();
    if (dirty_) {
        QtDialogs ask;
        if (!ask.showMessage("Descartar as alterações não salvas?", 1, false)) return;
    }
    QDialog::reject();
}

}  // namespace app
