#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "core/text/catalogue.h"

namespace kalvor {

class PhoneForm;

// Writes the texts of one language into the five screens: labels, buttons and rows by their
// object names, message fields, grid headers and combo entries in place. A screen whose controls
// are made later gets the current texts then. Codes other than "EN" and "DE" change nothing, and
// so does every call before all five screens are attached.
class Translator
{
public:
    // The window that shows a screen's texts; every screen needs one before any text is set.
    void attach(Screen screen, PhoneForm *form);
    // Another window that takes a screen's texts for its controls of the same names (a
    // calculator's shared rows and messages) and follows the language.
    void attachAlso(Screen screen, PhoneForm *form);

    void SetLanguage(const QString &code);
    // The language applied last; English before any.
    Language language() const { return m_language.value_or(Language::English); }
    void SetEnglishTexts();
    void SetGermanTexts();

private:
    void apply(Language language);
    // The control texts of a screen whose controls have just been made.
    void applyToControls(const PhoneForm *screen);
    void assign(const CatalogueEntry &entry, Language language);
    void assign(PhoneForm *form, const CatalogueEntry &entry, Language language);

    std::array<PhoneForm *, kScreenCount> m_screens{};
    std::vector<std::pair<Screen, PhoneForm *>> m_alsoScreens;
    std::optional<Language> m_language;
};

} // namespace kalvor
