/*
 * Modal message and Yes/No boxes that take the parent's title and the shared style sheet, so they
 * look alike whichever window opens them.
 */
#include "dialogs.h"

#include <QMessageBox>

#include "app/style.h"

namespace kalvor {

void showMessage(QWidget *parent, const QString &text)
{
    // Without a parent the box has an empty title.
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setStyleSheet(sharedStyleSheet()); // the main menu, a possible parent, has none
    box.exec();
}

bool confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setStyleSheet(sharedStyleSheet());
    // With No as the default, pressing Enter alone never confirms.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace kalvor
