#pragma once

#include "app/phoneform.h"

class QPushButton;

namespace kalvor {

// The first-run language chooser: a pick is told to the program, which stores it, applies the
// language and hides the chooser.
class TFormSelectLanguage : public PhoneForm
{
    Q_OBJECT

public:
    explicit TFormSelectLanguage(QWidget *parent = nullptr);

    void ListBoxItemDeutschClick() { emit languagePicked(QStringLiteral("DE")); }
    void ListBoxItemEnglishClick() { emit languagePicked(QStringLiteral("EN")); }

    QPushButton *ListBoxItemDeutsch = nullptr;
    QPushButton *ListBoxItemEnglish = nullptr;

signals:
    void languagePicked(const QString &code);

protected:
    void buildContents() override;
};

} // namespace kalvor
