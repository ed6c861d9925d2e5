/*
 * Builds list views, button boxes and message boxes with their button texts given here instead of
 * taken from Qt's standard buttons. The message box keeps its details button labelled by acting
 * after Qt does: once when the box is shown, and again after each click on that button.
 */
#include "app/common/dialog_parts.h"

#include <QDialog>
#include <QTextEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace app {

QTableView* makePickList(QAbstractItemModel* model, const QString& objectName, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(objectName);
    // The view does not take ownership of the model, so the caller must keep it alive as long as
    // the view uses it.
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
    DetailsMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Esc and closing the window count as pressing this button.
    box.setEscapeButton(ok);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

void DetailsMessageBox::showEvent(QShowEvent* event) {
    // Qt adds its detail button while showing: relabel and follow it after that.
    QMessageBox::showEvent(event);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b == defaultButton() || buttonRole(b) != QMessageBox::ActionRole) continue;
        relabel(b);
        // A box can be shown more than once; the property keeps a second connection from being
        // added to the same button.
        if (!b->property("relabelled").toBool()) {
            b->setProperty("relabelled", true);
            // Slots run in connection order, so Qt has already shown or hidden the text when this
            // one looks at it.
            connect(b, &QPushButton::clicked, this, [this, b] { relabel(b); });
        }
    }
}

void DetailsMessageBox::relabel(QPushButton* b) {
    auto* text = findChild<QTextEdit*>();
    b->setText(text && text->isVisible() ? QStringLiteral("Ocultar detalhes")
                                          : QStringLiteral("Detalhes"));
}

}  // namespace app
