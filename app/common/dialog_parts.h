#pragma once
// The pieces every host dialog builds the same way: a read-only list to pick
// a row from, the "OK"/"Cancelar" buttons, a message box with one "OK".
#include <QMessageBox>
#include <QString>

class QAbstractItemModel;
class QDialog;
class QDialogButtonBox;
class QTableView;
class QWidget;

namespace app {

// A read-only list over the model: whole rows, one at a time, no row
// numbers, the last column stretched.
QTableView* makePickList(QAbstractItemModel* model, const QString& objectName, QWidget* parent);

// "OK" accepts the dialog, "Cancelar" rejects it.
QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);

// A modal message with one "OK" button; with details, a "Detalhes" button too.
void showOkMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                   QWidget* parent, const QString& details = {});

// A message box whose detailed text (setDetailedText) sits behind a button
// labelled "Detalhes" ("Ocultar detalhes" while shown).
class DetailsMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void relabel(QPushButton* button);
};

}  // namespace app
