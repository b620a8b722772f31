#pragma once

#include <QFrame>

class QLabel;

namespace kalvor {

// One row of a list: its text on the left, a control or a chevron on the right. The control's
// accessible name is always the row's current text, in the current language, so that screen
// readers and test tools find "P in" or "Use PSI" by name.
class ListRow : public QFrame
{
    Q_OBJECT

public:
    ListRow(const QString &objectName, const QString &text, QWidget *control, QWidget *parent);

    // A unit label beside the control ("bar", "mm"), in a column of the given width. A row
    // without a unit may keep the column empty, so that its control lines up with the others.
    void setUnit(QLabel *unit, int width = kUnitWidth);
    void reserveUnitColumn(int width = kUnitWidth);
    static constexpr int kUnitWidth = 44;

    // The calculators' columns, within the row's 286 px between its margins. An input and the
    // limit start at the same x; a list or a value without a unit takes the unit's room too.
    // The limit's field is the widest that keeps "Max. Leckage" whole beside it.
    static constexpr int kInputWidth = 126;    // a number typed, up to 8 characters
    static constexpr int kInputUnitWidth = 46; // "gal/min"
    static constexpr int kLimitWidth = 142;    // up to 16 characters, drawn smaller if need be
    static constexpr int kLimitUnitWidth = 30; // "m³/h"
    static constexpr int kWideWidth = 162;     // a list, or the converted limit

    QString text() const;
    void setText(const QString &text);
    QWidget *control() const { return m_control; }
    void setTextAlignment(Qt::Alignment alignment);
    // A long text in smaller type over up to two lines (the steps of the working).
    void setTextWraps();
    // The control takes the whole row (a button that fills it), inside the given margins.
    void fillWithControl(const QMargins &margins);

    // A row that opens something shows a chevron and reacts to clicks.
    void setChevron(bool shown);
    void setClickable(bool clickable);

signals:
    void clicked();
    void textChanged(const QString &text);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void nameControl();

    QLabel *m_text;
    QLabel *m_chevron;
    QWidget *m_control;
};

} // namespace kalvor
