#pragma once

#include <QString>

class QWidget;

namespace kalvor {

// A plain modal message with an OK button.
void showMessage(QWidget *parent, const QString &text);

// A modal Yes/No question whose default button is No; true only for Yes.
bool confirm(QWidget *parent, const QString &text);

} // namespace kalvor
