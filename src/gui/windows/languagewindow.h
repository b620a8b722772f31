#pragma once

#include "gui/widgets/phoneform.h"

class QPushButton;

namespace kalvor {

// The first-run language chooser: a pick is told to the program, which stores it, applies the
// language and hides the chooser.
class LanguageWindow : public PhoneForm
{
    Q_OBJECT

public:
    explicit LanguageWindow(QWidget *parent = nullptr);

signals:
    void languagePicked(const QString &code);

protected:
    void buildContents() override;

private:
    void ListBoxItemDeutschClick() { emit languagePicked(QStringLiteral("DE")); }
    void ListBoxItemEnglishClick() { emit languagePicked(QStringLiteral("EN")); }

    QPushButton *ListBoxItemDeutsch = nullptr;
    QPushButton *ListBoxItemEnglish = nullptr;
};

} // namespace kalvor
