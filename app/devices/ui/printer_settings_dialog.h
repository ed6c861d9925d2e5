#pragma once
// "Impressoras…": the till's receipt printers in the host's settings file.
// The attendant picks a printer, chooses its channel and fields, prints a
// test page, reads the drawer and kicks it, and saves. Keyboard-first: every
// field and button has its Alt letter, Esc closes.
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "devices/printer_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace app {

// The test page: the printer's name, port, kind and channel, the moment, and
// the letters of Portuguese to check the code page; lines of 38 columns, but
// for a long channel, which wraps on the paper.
std::string testPageText(const devices::PrinterSettings& printer, const QDateTime& when);

class PrinterSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // settingsFile: the host's INI file; its "printers" group is read now and
    // replaced on "Salvar".
    explicit PrinterSettingsDialog(QString settingsFile, QWidget* parent = nullptr);

    // Called with the printers just saved.
    std::function<void(const std::vector<devices::PrinterSettings>&)> onSaved;

    // The printers with the form's edits of the current one.
    std::vector<devices::PrinterSettings> editedPrinters();
    // The line under the buttons: drawer state, what was printed or saved.
    QString situation() const;

    void reject() override;

  private:
    QWidget* buildForm();
    QWidget* buildTransportPages();
    void showPrinter(int row);
    void storeForm();
    void addPrinter();
    void removePrinter();
    bool save();
    void printTestPage();
    void testDrawer();
    void kickDrawer();
    // The current printer as edited, validated; false after telling why.
    bool currentPrinter(devices::PrinterSettings& printer);
    // Runs a device step with the wait cursor; a DeviceError becomes the
    // attendant's message with its "Detalhes".
    bool deviceStep(const std::function<void()>& step);
    void setSituation(const QString& text);
    void markDirty();

    QString settingsFile_;
    std::vector<devices::PrinterSettings> printers_;
    int current_ = -1;
    bool loading_ = false;
    bool dirty_ = false;

    QListWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* kind_ = nullptr;
    QCheckBox* fiscal_ = nullptr;
    QComboBox* transport_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* filePath_ = nullptr;
    QComboBox* fileFormat_ = nullptr;
    QLineEdit* devicePath_ = nullptr;
    QLineEdit* serialPort_ = nullptr;
    QSpinBox* serialBaud_ = nullptr;
    QLineEdit* tcpHost_ = nullptr;
    QSpinBox* tcpPort_ = nullptr;
    QComboBox* codePage_ = nullptr;
    QComboBox* paper_ = nullptr;
    QComboBox* drawerKind_ = nullptr;
    QPushButton* kick_ = nullptr;
    QLabel* situation_ = nullptr;
    QWidget* form_ = nullptr;
};

}  // namespace app
