#pragma once

#include <QLineEdit>

namespace kalvor {

// A field that holds a number and shows it from its first digit. A narrow field must never
// show only the tail of a number: a limit read without its leading digits is off by a power of
// ten. So while the field has no focus, the view stays at the start; a result may draw itself
// smaller until it fits; and a number that still does not fit shows its beginning and "…", the
// whole number in the tool tip. With the focus, the field scrolls, selects and copies as usual.
class NumberField : public QLineEdit
{
    Q_OBJECT

public:
    explicit NumberField(QWidget *parent = nullptr);
    // A read-only result field of the calculators.
    static NumberField *result(const QString &objectName, int width);

    // A result draws its text smaller, down to minimumPixelSize, when it would not fit.
    void setShrinkToFit(int minimumPixelSize);
    // The pixel size the text is drawn in.
    int shownPixelSize() const;

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect textArea() const;
    // Works out, once for each text, size and style, how the field shows its text without the
    // focus: the pixel size, and whether the whole text fits at it.
    void fitText();

    int m_minimumPixelSize = 0;
    int m_fittedPixelSize = 0;
    bool m_fits = true;
    bool m_typing = false;
};

} // namespace kalvor
