/*
 * Pushes catalogue texts into the registered screen windows by object name. Each Screen has one
 * primary window in a fixed array and any number of extra windows in a list. Apply needs every
 * primary slot filled; it stores the language, sets it on all windows and writes each entry whose
 * window already has its controls. Message entries, whose target starts with "Message", are
 * written at once even to unbuilt windows. Control entries reach a window later through its built
 * signal, which replays the stored language, so nothing is written before the first successful
 * apply.
 */
#include "translator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "gui/widgets/listrow.h"
#include "gui/widgets/phoneform.h"

namespace kalvor {

namespace {

// Entries are written list by list, so when both lists name the same target, the kAddedTexts entry
// is written after the kCatalogue one and its text is what stays.
const std::span<const CatalogueEntry> kTextLists[] = {kCatalogue, kAddedTexts};

bool isMessageField(const CatalogueEntry &entry)
{
    // For example "MessageEmpty" counts as a message field, while a target shorter than seven
    // characters can never match.
    return entry.target.substr(0, 7) == "Message";
}

} // namespace

void Translator::attach(Screen screen, PhoneForm *form)
{
    // Replaces any window set for this screen earlier; the connection uses the form as its
    // context, so it ends when the form is destroyed.
    m_screens[static_cast<size_t>(screen)] = form;
    QObject::connect(form, &PhoneForm::built, form, [this, form] { applyToControls(form); });
}

void Translator::attachAlso(Screen screen, PhoneForm *form)
{
    m_alsoScreens.emplace_back(screen, form);
    QObject::connect(form, &PhoneForm::built, form, [this, form] { applyToControls(form); });
}

void Translator::SetLanguage(const QString &code)
{
    if (const std::optional<Language> language = languageFromCode(code.toStdString()))
        apply(*language);
}

void Translator::SetEnglishTexts()
{
    apply(Language::English);
}

void Translator::SetGermanTexts()
{
    apply(Language::German);
}

void Translator::apply(Language language)
{
    // Returns before the language is stored, so later built signals also write nothing until a
    // call finds all screens attached.
    for (PhoneForm *screen : m_screens) {
        if (!screen)
            return; // the screens are still being created
    }
    m_language = language;
    for (PhoneForm *screen : m_screens)
        screen->setLanguage(language);
    for (const auto &[screen, form] : m_alsoScreens)
        form->setLanguage(language);
    for (const std::span<const CatalogueEntry> list : kTextLists) {
        for (const CatalogueEntry &entry : list) {
            // A screen without controls yet gets its texts when they are made.
            if (isMessageField(entry) || m_screens[static_cast<size_t>(entry.screen)]->isBuilt())
                assign(entry, language);
            for (const auto &[screen, form] : m_alsoScreens) {
                if (screen == entry.screen && (isMessageField(entry) || form->isBuilt()))
                    assign(form, entry, language);
            }
        }
    }
}

void Translator::applyToControls(const PhoneForm *screen)
{
    if (!m_language)
        return;
    for (const std::span<const CatalogueEntry> list : kTextLists) {
        for (const CatalogueEntry &entry : list) {
            // Message fields are left out here because apply already wrote them whether or not the
            // controls existed.
            if (m_screens[static_cast<size_t>(entry.screen)] == screen && !isMessageField(entry))
                assign(entry, *m_language);
            for (const auto &[also, form] : m_alsoScreens) {
                if (form == screen && also == entry.screen && !isMessageField(entry))
                    assign(form, entry, *m_language);
            }
        }
    }
}

void Translator::assign(const CatalogueEntry &entry, Language language)
{
    assign(m_screens[static_cast<size_t>(entry.screen)], entry, language);
}

void Translator::assign(PhoneForm *screen, const CatalogueEntry &entry, Language language)
{
    const std::string_view textView = entry.text(language);
    const QString text =
        QString::fromUtf8(textView.data(), static_cast<qsizetype>(textView.size()));
    const QString target =
        QString::fromUtf8(entry.target.data(), static_cast<qsizetype>(entry.target.size()));
    if (isMessageField(entry)) {
        screen->setMessage(target, text);
        return;
    }
    QObject *control = screen->findChild<QObject *>(target);
    if (!control)
        return; // a window that takes another screen's texts has only some of its controls
    if (auto *grid = qobject_cast<QTableView *>(control)) {
        // A grid's own entry is its name for screen readers; the others head its columns.
        if (entry.index < 0)
            grid->setAccessibleName(text);
        else if (grid->model())
            grid->model()->setHeaderData(entry.index, Qt::Horizontal, text);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setItemText(entry.index, text);
    } else if (auto *row = qobject_cast<ListRow *>(control)) {
        row->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        widget->setAccessibleName(text); // a view that shows no text of its own: its name
    }
}

} // namespace kalvor
