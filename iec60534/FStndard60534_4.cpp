/*
 * Builds the IEC 60534-4 window's pages. The main page has a tool bar that holds the Cancel button
 * and the title. The case page lists editable XT and FL boxes. Cancel is wired to BCancelClick,
 * which hides the window. showFirstPage returns to page 0, and setDefaultFactors fills in both
 * factors using the separator the form was given.
 */
#include "FStndard60534_4.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/listrow.h"
#include "app/slidingpages.h"

namespace kalvor {

TFormStandard60534_4::TFormStandard60534_4(TDMData *data, TFormSettings *settings,
                                           const QString &decimalSeparator, QWidget *parent)
    : ScrollableForm(QStringLiteral("FormStandard60534_4"),
                     QStringLiteral("Kalvor GmbH Leak Calulator - Standard 60534-4"),
                     QStringLiteral("TCStandard60534_4"), parent),
      m_data(data), m_settings(settings), m_separator(decimalSeparator)
{
    QWidget *main = addPage(QStringLiteral("Tab1Main"));
    QFrame *toolBar = addToolBar(main, QStringLiteral("ToolBar1"));
    BCancelMain = addToolButton(toolBar, QStringLiteral("BCancelMain"), QStringLiteral("Cancel"));
    addToolTitle(toolBar, QStringLiteral("LeakClassTitle"), QStringLiteral("Standard 60534-4"));
    // The stretch after the tool bar pushes it to the top. The static_cast requires the page's
    // layout to be a QBoxLayout.
    static_cast<QBoxLayout *>(main->layout())->addStretch();

    QWidget *casePage = addPage(QStringLiteral("TabLeakClass1"));
    QFrame *list = addList(casePage);
    const auto addFactor = [&](const QString &row, const QString &name, const QString &text) {
        auto *combo = new QComboBox;
        combo->setObjectName(name);
        // The box is editable, so a user can type a factor that is not in the list.
        combo->setEditable(true);
        combo->setFixedSize(148, 34);
        addRow(list, row, text, combo);
        return combo;
    };
    CBClass1XT = addFactor(QStringLiteral("ListClass1XT"), QStringLiteral("CBClass1XT"),
                           QStringLiteral("XT"));
    CBClass1FL = addFactor(QStringLiteral("ListClass1FL"), QStringLiteral("CBClass1FL"),
                           QStringLiteral("FL"));
    static_cast<QBoxLayout *>(casePage->layout())->addStretch();

    connect(BCancelMain, &QPushButton::clicked, this, &TFormStandard60534_4::BCancelClick);
}

void TFormStandard60534_4::showFirstPage() { tabControl()->setCurrentIndex(0); }

void TFormStandard60534_4::setDefaultFactors()
{
    // With the separator "," the texts read 0,7 and 0,9; with "." they read 0.7 and 0.9.
    CBClass1XT->setEditText(QStringLiteral("0") + m_separator + QStringLiteral("7"));
    CBClass1FL->setEditText(QStringLiteral("0") + m_separator + QStringLiteral("9"));
}

} // namespace kalvor
