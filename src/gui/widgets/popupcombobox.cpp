#include "popupcombobox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStylePainter>
#include <QTimer>
#include <QWheelEvent>

#include "gui/widgets/numberfield.h"

namespace kalvor {

namespace {

// Qt names a combo box on Linux by the entry it shows and leaves its accessible name unused,
// so a screen reader would hear "m³/h" where the row says "Convert To". This one is named as
// its row and gives the entry as its value; otherwise it is what Qt offers for a combo box.
class AccessibleComboBox : public QAccessibleWidget
{
public:
    explicit AccessibleComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }

    QComboBox *combo() const { return static_cast<QComboBox *>(object()); }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The text part of an editable list never has the focus itself, but it is what is typed in.
        return combo()->isEditable() ? child(1) : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        const QString shown =
            combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        if (kind == QAccessible::Name)
            return combo()->accessibleName().isEmpty() ? shown : combo()->accessibleName();
        if (kind == QAccessible::Value)
            return shown;
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (combo()->view()->isVisible())
            combo()->hidePopup();
        else
            combo()->showPopup();
    }
};

QAccessibleInterface *accessibleComboBox(const QString &className, QObject *object)
{
    if (className == QLatin1String(PopupComboBox::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new AccessibleComboBox(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

PopupComboBox::PopupComboBox(QWidget *parent) : QComboBox(parent)
{
    static const bool named = [] {
        QAccessible::installFactory(accessibleComboBox);
        return true;
    }();
    Q_UNUSED(named);
}

void PopupComboBox::setNumberEditor(const QStringList &presets)
{
    setLineEdit(new NumberField(this));
    setInsertPolicy(QComboBox::NoInsert);
    // Qt completes a typed "3" to the preset "3.50" in place; a number is what was typed.
    setCompleter(nullptr);
    addItems(presets);
    setCurrentIndex(-1);
}

void PopupComboBox::showPopup()
{
    QComboBox::showPopup();
    m_popupShown = true;
}

void PopupComboBox::hidePopup()
{
    const bool closedByUser = m_popupShown && isVisible();
    m_popupShown = false;
    QComboBox::hidePopup();
    // A window that hides closes its lists too; that is not the user closing one. The list
    // closes before the chosen entry becomes current, so the signal waits for that.
    if (closedByUser)
        QTimer::singleShot(0, this, &PopupComboBox::popupClosed);
}

void PopupComboBox::keyPressEvent(QKeyEvent *event)
{
    const bool stepsEntry = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                            event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (isEditable() && stepsEntry && !(event->modifiers() & Qt::AltModifier)) {
        event->accept(); // the typed number stays; Alt+Down or F4 opens the presets
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PopupComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore(); // to the scroll box around it
}

PopupComboBox::Shown PopupComboBox::shownEntry() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect area =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int width = area.width() - 4;
    const QString text = currentText();
    // A long name ("Flüssigkeit - N.-Durchfluss Q") is drawn down to four fifths of the font;
    // one longer still ("Metallisch dichtende Rückschlagarmatur") on two lines broken at a
    // blank, the longer line as short as it can be. Only what fits neither is cut with "…": a
    // clipped name reads as another one.
    QFont font = this->font();
    const qreal full = QFontInfo(font).pointSizeF();
    const auto fits = [&](const QStringList &lines) {
        const QFontMetrics metrics(font);
        if (lines.size() > 1 && lines.size() * metrics.lineSpacing() > area.height())
            return false;
        for (const QString &line : lines)
            if (metrics.horizontalAdvance(line) > width)
                return false;
        return true;
    };
    const auto twoLines = [&] {
        const QFontMetrics metrics(font);
        QStringList best;
        int bestWidth = 0;
        for (qsizetype blank = text.indexOf(u' '); blank > 0;
             blank = text.indexOf(u' ', blank + 1)) {
            const QStringList lines = {text.left(blank), text.mid(blank + 1)};
            const int longer =
                std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
            if (best.isEmpty() || longer < bestWidth) {
                best = lines;
                bestWidth = longer;
            }
        }
        return best;
    };
    qreal smallest = full;
    for (qreal size = full; size >= full * 0.8; size -= 0.5) {
        font.setPointSizeF(size);
        smallest = size;
        if (fits({text}))
            return {{text}, font};
    }
    for (qreal size = full; size >= full * 0.8; size -= 0.5) {
        font.setPointSizeF(size);
        const QStringList lines = twoLines();
        if (!lines.isEmpty() && fits(lines))
            return {lines, font};
    }
    font.setPointSizeF(smallest);
    return {{QFontMetrics(font).elidedText(text, Qt::ElideRight, width)}, font};
}

void PopupComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const Shown shown = shownEntry();
    painter.setFont(shown.font);
    option.currentText = shown.lines.join(u'\n');
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace kalvor
