/*
 * Builds the language chooser: a centred picture and a list with two buttons, Deutsch and English,
 * whose clicks go to the form's click handlers. The picture is loaded on the first show only.
 * attach() must come before choose(), which otherwise does nothing. choose() writes the code to
 * the settings, clears FirstRun and posts the change; only after a successful post does it switch
 * the translator and hide the form.
 */
#include "FSelectLanguage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/FData.h"
#include "i18n/FKalvorTranslator.h"

namespace kalvor {

TFormSelectLanguage::TFormSelectLanguage(QWidget *parent)
    : PhoneForm(QStringLiteral("FormSelectLanguage"),
                QStringLiteral("Kalvor GmbH Leak Calulator - Language"), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);

    m_picture = new QLabel(this);
    QLabel *picture = m_picture;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setAlignment(Qt::AlignCenter);
    // The picture keeps a fixed 289 by 212 size and is centred by halving the space left around it
    // on each axis.
    picture->setGeometry((kWidth - 289) / 2, (kHeight - 212) / 2, 289, 212);

    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("ListBoxLanguages"));
    list->setGeometry(0, 50, kWidth, kHeight - 100);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(8);
    // With a stretch before the rows and another after them, the two buttons stay centred
    // vertically in the list.
    layout->addStretch();
    // Captures list and layout by reference. Each row is a 44-pixel button tagged with the role
    // languageRow and added in call order, so Deutsch sits above English.
    const auto addRow = [&](const QString &name, const QString &text) {
        auto *row = new QPushButton(text, list);
        row->setObjectName(name);
        row->setProperty("role", "languageRow");
        row->setFixedHeight(44);
        layout->addWidget(row);
        return row;
    };
    ListBoxItemDeutsch = addRow(QStringLiteral("ListBoxItemDeutsch"), QStringLiteral("Deutsch"));
    ListBoxItemEnglish = addRow(QStringLiteral("ListBoxItemEnglish"), QStringLiteral("English"));
    layout->addStretch();

    connect(ListBoxItemDeutsch, &QPushButton::clicked, this,
            &TFormSelectLanguage::ListBoxItemDeutschClick);
    connect(ListBoxItemEnglish, &QPushButton::clicked, this,
            &TFormSelectLanguage::ListBoxItemEnglishClick);
}

void TFormSelectLanguage::showEvent(QShowEvent *event)
{
    // Most starts never show the chooser: its picture is read when it is first needed.
    if (m_picture->pixmap().isNull())
        m_picture->setPixmap(QPixmap(QStringLiteral(":/images/language.png")));
    PhoneForm::showEvent(event);
}

void TFormSelectLanguage::attach(TDMData *data, TKalvorTranslator *translator)
{
    m_data = data;
    m_translator = translator;
}

void TFormSelectLanguage::choose(const QString &code)
{
    // Without attach() a pick is ignored and the chooser stays open.
    if (!m_data)
        return;
    // Only the first row of the settings table is edited and posted.
    Table *settings = m_data->TableSettings();
    settings->first();
    settings->edit();
    settings->setValue(QStringLiteral("LanguageID"), code);
    settings->setValue(QStringLiteral("FirstRun"), false);
    // Stored at once; when that fails the chooser stays, so the user can try again.
    if (!settings->post())
        return;
    // The translator is optional; the stored choice holds without it.
    if (m_translator)
        m_translator->SetLanguage(code);
    hide();
}

} // namespace kalvor
