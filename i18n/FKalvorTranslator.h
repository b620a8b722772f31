#pragma once

#include <array>

#include <QString>

#include "i18n/catalogue.h"

namespace kalvor {

class PhoneForm;

// Writes the texts of one language into the four screens: labels, buttons and rows by their
// object names, message fields, grid headers and combo entries in place. Codes other than "EN"
// and "DE" change nothing, and so does every call before all four screens are attached.
class TKalvorTranslator
{
public:
    void attach(PhoneForm *main, PhoneForm *settings, PhoneForm *standard12266,
                PhoneForm *standard60534_4);

    void SetLanguage(const QString &code);
    void SetEnglishTexts();
    void SetGermanTexts();

private:
    void apply(Language language);
    void assign(const CatalogueEntry &entry, Language language);

    std::array<PhoneForm *, 4> m_screens{};
};

} // namespace kalvor
