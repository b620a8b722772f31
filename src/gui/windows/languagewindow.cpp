/*
 * Builds the language chooser: a centred picture with a column of two buttons over it, one per
 * language. Each click is forwarded through the header's slots as a two-letter code on
 * languagePicked.
 */
#include "languagewindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/pictures.h"

namespace kalvor {

LanguageWindow::LanguageWindow(QWidget *parent)
    : PhoneForm(QStringLiteral("FormSelectLanguage"), parent)
{
    // Kept above the program's other windows, so that the chooser is not hidden behind the main
    // menu while it waits for a pick.
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

// Most starts never show the chooser: it is made when it is first needed.
void LanguageWindow::buildContents()
{
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture("language"));
    image->setAlignment(Qt::AlignCenter);
    // The picture's box is centred on the form: its left edge is half of the width left over
    // beside 289 pixels, and its top is half of the height left over beside 212.
    image->setGeometry((kWidth - 289) / 2, (kHeight - 212) / 2, 289, 212);

    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("ListBoxLanguages"));
    list->setGeometry(0, 50, kWidth, kHeight - 100);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(8);
    // With a stretch before the first row and another after the last, the two buttons sit together
    // in the vertical middle of the list.
    layout->addStretch();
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
            &LanguageWindow::ListBoxItemDeutschClick);
    connect(ListBoxItemEnglish, &QPushButton::clicked, this,
            &LanguageWindow::ListBoxItemEnglishClick);
}

} // namespace kalvor
