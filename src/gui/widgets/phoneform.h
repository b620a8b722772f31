#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include "core/text/catalogue.h"
#include "core/text/messages.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;

namespace kalvor {

class ListRow;

// What every window shares: a fixed 320 × 548 client area (shorter on a short screen) centred on
// the desktop, the shared
// style, hiding instead of closing, and the message fields that the translator fills.
class PhoneForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 548;

    // The caption is the catalogue's for the window's object name, in its language.
    explicit PhoneForm(const QString &objectName, QWidget *parent = nullptr);
    // For a window the catalogue has no caption for.
    PhoneForm(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    // A message field ("Message_CommonAll1", "MessageTitle3"): empty until a language is set.
    QString message(const QString &field) const { return m_messages.value(field); }
    void setMessage(const QString &field, const QString &text) { m_messages.insert(field, text); }

    void centreOnDesktop();
    // A screen shorter than the window (a high scaling, a small notebook) gets a window cut to
    // its available height, frame included, whose page scrolls; the width stays.
    void fitToScreen();

    // A window makes its controls the first time it is shown or asked for them, so that the
    // windows a user does not open cost nothing at start. Emits built() once they exist.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }
    void setVisible(bool visible) override;

    // The language of the texts the translator wrote last; English until then.
    Language language() const { return m_language; }
    // One of the program's own texts in that language.
    QString ownText(TextId id) const;
    // A control's text in the window's language, as the translator will write it: the English
    // is in the catalogue only. A target the catalogue lacks shows its own name, to be seen.
    QString screenText(std::string_view target, int index = -1) const;
    void setLanguage(Language language)
    {
        if (language == m_language)
            return;
        m_language = language;
        updateCaption();
        emit languageChanged();
    }

signals:
    void built();
    // Before the translator writes the new texts: what a window draws from the catalogue
    // itself (a record's sheet) is drawn again.
    void languageChanged();

protected:
    // Makes the window's controls; called once, by ensureBuilt().
    virtual void buildContents() {}
    // The screen of the catalogue whose texts the window's controls are made with.
    void setScreen(Screen screen) { m_screen = screen; }
    // For a window that paints itself: it takes no style sheet when its controls are made.
    void paintsItself() { m_styleSheet = false; }
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Escape is the page's Back or Cancel.
    void keyPressEvent(QKeyEvent *event) override;
    // What Escape presses: the left button of the tool bar in view; none on the main menu.
    virtual QAbstractButton *escapeButton() const;

    // Building blocks of the pages.
    // A tool bar 44 high, or 48 on the calculators' pages.
    static QFrame *addToolBar(QWidget *page, const QString &objectName, int height = 44);
    static QPushButton *addToolButton(QFrame *toolBar, const QString &objectName,
                                      const QString &text, bool right = false);
    static QLabel *addToolTitle(QFrame *toolBar, const QString &objectName, const QString &text);
    static QFrame *addList(QWidget *page);
    static ListRow *addRow(QFrame *list, const QString &objectName, const QString &text,
                           QWidget *control = nullptr);

private:
    // The window's caption in its language, where the catalogue has one.
    void updateCaption();

    QHash<QString, QString> m_messages;
    Language m_language = Language::English;
    Screen m_screen = Screen::Main;
    bool m_built = false;
    bool m_styleSheet = true;
    bool m_followsScreen = false;
};

} // namespace kalvor
