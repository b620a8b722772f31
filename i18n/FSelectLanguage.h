#pragma once

#include "app/phoneform.h"

class QPushButton;

namespace kalvor {

class TDMData;
class TKalvorTranslator;

// The first-run language chooser: a pick stores the language, clears the first-run flag, applies
// the language and hides the chooser.
class TFormSelectLanguage : public PhoneForm
{
    Q_OBJECT

public:
    explicit TFormSelectLanguage(QWidget *parent = nullptr);

    void attach(TDMData *data, TKalvorTranslator *translator);

    void ListBoxItemDeutschClick() { choose(QStringLiteral("DE")); }
    void ListBoxItemEnglishClick() { choose(QStringLiteral("EN")); }

    QPushButton *ListBoxItemDeutsch = nullptr;
    QPushButton *ListBoxItemEnglish = nullptr;

protected:
    void buildContents() override;

private:
    void choose(const QString &code);

    TDMData *m_data = nullptr;
    TKalvorTranslator *m_translator = nullptr;
};

} // namespace kalvor
