/*
 * Provides the base window for the program's pages: a fixed-width top-level widget that sizes
 * itself to the screen, places itself, and builds its controls only when first shown or asked for.
 * setVisible(true) calls ensureBuilt(), which runs buildContents() once and then emits built().
 * showEvent refits the window, both at once and after the frame appears, and again whenever its
 * screen changes. Closing only hides the window, and Escape clicks the leftmost visible tool-bar
 * button. The static helpers build tool bars, tool buttons, titles, lists and rows into a page's
 * box layout.
 */
#include "phoneform.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QAbstractButton>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "gui/widgets/dialogs.h"
#include "gui/widgets/listrow.h"
#include "gui/widgets/style.h"

namespace kalvor {

PhoneForm::PhoneForm(const QString &objectName, QWidget *parent)
    : PhoneForm(objectName, QString(), parent)
{
    // If the catalogue has no caption for this object name, the title stays empty.
    updateCaption();
}

PhoneForm::PhoneForm(const QString &objectName, const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(objectName);
    setProperty("phoneForm", true);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(caption);
    setFixedSize(kWidth, kHeight);
    // The window is not visible yet, so this uses the primary screen and counts no frame; centring
    // then uses the height that may have been cut.
    fitToScreen();
    centreOnDesktop();
}

QString PhoneForm::ownText(TextId id) const
{
    const std::string_view text = textOf(id, m_language);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString PhoneForm::screenText(std::string_view target, int index) const
{
    const CatalogueEntry *entry = findCatalogueEntry(m_screen, target, index);
    // A target the catalogue lacks is shown as its own name.
    const std::string_view text = entry ? entry->text(m_language) : target;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void PhoneForm::updateCaption()
{
    const std::string target = "Message_Caption" + objectName().toStdString();
    if (const CatalogueEntry *caption = findCatalogueEntry(Screen::Main, target))
        setWindowTitle(QString::fromUtf8(caption->text(m_language).data(),
                                         qsizetype(caption->text(m_language).size())));
}

void PhoneForm::centreOnDesktop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // This is the top-left corner that puts both centres together; rect() is the client area,
        // so the frame is not counted.
        QPoint place = available.center() - rect().center();
        // Never above the top edge: the tool bar and its Back button stay reachable.
        place.setY(std::max(place.y(), available.top()));
        move(place);
    }
}

void PhoneForm::fitToScreen()
{
    const QScreen *shownOn = isVisible() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    // The frame is known once the window is on screen; until then it counts as none.
    const int frame = isVisible() ? std::max(0, frameGeometry().height() - height()) : 0;
    constexpr int kShortest = 240;
    // For example, an available height of 700 with a 30 px frame gives 670, clamped to 548; 500
    // gives 470. Below 240 the window keeps 240 and may overhang the screen.
    const int fitted = std::clamp(available.height() - frame, kShortest, kHeight);
    if (fitted != height())
        setFixedSize(kWidth, fitted);
    if (!isVisible())
        return;
    const QRect outer = frameGeometry();
    if (outer.top() < available.top() || outer.bottom() > available.bottom())
        move(x(), std::max(available.top(), available.bottom() + 1 - outer.height()));
}

void PhoneForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Moved to another screen, or the scaling changed: fitted again.
    if (QWindow *window = windowHandle(); window && !m_followsScreen) {
        m_followsScreen = true;
        connect(window, &QWindow::screenChanged, this, &PhoneForm::fitToScreen);
    }
    fitToScreen();
    // A window manager adds its frame after the window is shown.
    QTimer::singleShot(0, this, &PhoneForm::fitToScreen);
}

void PhoneForm::ensureBuilt()
{
    if (m_built)
        return;
    // The flag is set before building, so a call to ensureBuilt() made during buildContents()
    // returns at once.
    m_built = true;
    if (m_styleSheet)
        setStyleSheet(sharedStyleSheet());
    buildContents();
    // Enter presses a focused button, as Space does; outside a dialog a button leaves Enter
    // to its window unless it is told otherwise.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);
    emit built();
}

void PhoneForm::setVisible(bool visible)
{
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}

void PhoneForm::closeEvent(QCloseEvent *event)
{
    // A window lives for the whole run: the frame's close button only hides it.
    event->ignore();
    hide();
}

void PhoneForm::keyPressEvent(QKeyEvent *event)
{
    // An Escape from the keypad counts as plain; Escape with Shift, Ctrl or Alt goes to the base
    // class.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && event->key() == Qt::Key_Escape) {
        if (QAbstractButton *button = escapeButton()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QAbstractButton *PhoneForm::escapeButton() const
{
    QAbstractButton *leftmost = nullptr;
    int left = 0;
    // All descendant frames are searched, and only visible tool bars count. A button on a hidden
    // page is itself not visible, so it is skipped.
    for (QFrame *toolBar : findChildren<QFrame *>()) {
        if (toolBar->property("role").toString() != QLatin1String("toolbar") ||
            !toolBar->isVisible())
            continue;
        for (QAbstractButton *button : toolBar->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            const int x = button->mapTo(this, QPoint(0, 0)).x();
            // The smallest x in form coordinates wins; on a tie, the first button found stays.
            if (!leftmost || x < left) {
                leftmost = button;
                left = x;
            }
        }
    }
    return leftmost;
}

QFrame *PhoneForm::addToolBar(QWidget *page, const QString &objectName, int height)
{
    auto *toolBar = new QFrame(page);
    toolBar->setObjectName(objectName);
    toolBar->setProperty("role", "toolbar");
    toolBar->setFixedHeight(height);
    auto *layout = new QHBoxLayout(toolBar);
    // The buttons sit at y = 8 whatever the bar's height, above its 1 px bottom line.
    layout->setContentsMargins(7, 8, 7, std::max(0, height - 8 - 33 - 1));
    layout->setSpacing(6);
    if (auto *pageLayout = qobject_cast<QBoxLayout *>(page->layout()))
        pageLayout->addWidget(toolBar);
    return toolBar;
}

QPushButton *PhoneForm::addToolButton(QFrame *toolBar, const QString &objectName,
                                      const QString &text, bool right)
{
    auto *button = new QPushButton(text, toolBar);
    button->setObjectName(objectName);
    button->setFixedSize(97, 33);
    auto *layout = static_cast<QHBoxLayout *>(toolBar->layout());
    if (right) {
        // Only one stretch goes in before the first right-hand button, so later right-hand buttons
        // join it at the right edge. A left-hand button is inserted at index 0, so the last one
        // added is leftmost.
        if (layout->count() == 0 || !layout->itemAt(layout->count() - 1)->spacerItem())
            layout->addStretch();
        layout->addWidget(button);
    } else {
        layout->insertWidget(0, button);
    }
    return button;
}

QLabel *PhoneForm::addToolTitle(QFrame *toolBar, const QString &objectName, const QString &text)
{
    auto *title = new QLabel(text, toolBar);
    title->setObjectName(objectName);
    title->setProperty("role", "toolbarTitle");
    title->setAlignment(Qt::AlignCenter);
    // Stretch factor 1 gives the title the width the buttons leave.
    static_cast<QHBoxLayout *>(toolBar->layout())->addWidget(title, 1);
    return title;
}

QFrame *PhoneForm::addList(QWidget *page)
{
    auto *list = new QFrame(page);
    list->setProperty("role", "list");
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (auto *pageLayout = qobject_cast<QBoxLayout *>(page->layout())) {
        // The list gets 5 px side margins and 15 px above. A page without a box layout gets the
        // list as a child but not laid out.
        auto *margins = new QVBoxLayout;
        margins->setContentsMargins(5, 15, 5, 0);
        margins->addWidget(list);
        pageLayout->addLayout(margins);
    }
    return list;
}

ListRow *PhoneForm::addRow(QFrame *list, const QString &objectName, const QString &text,
                           QWidget *control)
{
    // The list's own border closes its last row.
    QLayout *rows = list->layout();
    // Only the newest row carries "last" as true; the previous last row is cleared. This assumes
    // every item in the list's layout is a widget.
    if (rows->count() > 0)
        rows->itemAt(rows->count() - 1)->widget()->setProperty("last", false);
    auto *row = new ListRow(objectName, text, control, list);
    row->setProperty("last", true);
    rows->addWidget(row);
    return row;
}

} // namespace kalvor
