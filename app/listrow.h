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

    // A unit label beside the control ("bar", "mm").
    void setUnit(QLabel *unit);

    QString text() const;
    void setText(const QString &text);
    QWidget *control() const { return m_control; }
    void setTextAlignment(Qt::Alignment alignment);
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
