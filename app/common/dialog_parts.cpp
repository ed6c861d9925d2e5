#include "app/common/dialog_parts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace app {

QTableView* makePickList(QAbstractItemModel* model, const QString& objectName, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

QDialogButtonBox* makeOkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void showOkMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
                   QWidget* parent, const QString& details) {
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    execWithDetails(box, details);
}

void execWithDetails(QMessageBox& box, const QString& details) {
    QPushButton* more = details.isEmpty()
                            ? nullptr
                            : box.addButton(QStringLiteral("Detalhes"), QMessageBox::HelpRole);
    box.exec();
    if (!more || box.clickedButton() != more) return;
    // Any button closes a message box: it opens again with the details shown.
    box.removeButton(more);
    box.setInformativeText(details);
    box.exec();
}

}  // namespace app
