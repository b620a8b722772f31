/*
 * Builds the EN 12266 window as one page holding a tool bar with a Back button and a title. The
 * data, settings and decimal separator are only stored, and Back hides the window.
 */
#include "FStndard12266.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/slidingpages.h"

namespace kalvor {

TFormStandard12266::TFormStandard12266(TDMData *data, TFormSettings *settings,
                                       const QString &decimalSeparator, QWidget *parent)
    : ScrollableForm(QStringLiteral("FormStandard12266"),
                     QStringLiteral("Kalvor GmbH Leak Calulator - Standard 12266"),
                     QStringLiteral("TabControl1"), parent),
      m_data(data), m_settings(settings), m_separator(decimalSeparator)
{
    QWidget *page = addPage(QStringLiteral("TabItem1"));
    QFrame *toolBar = addToolBar(page, QStringLiteral("ToolBar1"));
    BBack = addToolButton(toolBar, QStringLiteral("BBack"), QStringLiteral("Back"));
    addToolTitle(toolBar, QStringLiteral("LStandardTitle"), QStringLiteral("Standard 12266"));
    // The stretch takes the page's spare height, which keeps what the layout already holds at its
    // top.
    static_cast<QBoxLayout *>(page->layout())->addStretch();
    connect(BBack, &QPushButton::clicked, this, &TFormStandard12266::BBackClick);
}

} // namespace kalvor
