#include "dialogs.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFileDialog>
#include <QMessageBox>

#include "gui/widgets/phoneform.h"
#include "gui/widgets/style.h"

namespace kalvor {

namespace {

// The text size of message boxes (the style sheet's QMessageBox QLabel).
constexpr int kMessagePixelSize = 14;

// The buttons speak the language of the window that asks, like everything else in it.
void nameButtons(QMessageBox &box, const QWidget *parent)
{
    const auto *form = qobject_cast<const PhoneForm *>(parent);
    const Language language = form ? form->language() : Language::English;
    const std::pair<QMessageBox::StandardButton, MessageId> buttons[] = {
        {QMessageBox::Ok, MessageId::ButtonOk},
        {QMessageBox::Yes, MessageId::ButtonYes},
        {QMessageBox::No, MessageId::ButtonNo},
    };
    for (const auto &[button, text] : buttons) {
        if (QAbstractButton *shown = box.button(button))
            shown->setText(QString::fromStdString(messageText(text, language)));
    }
}

} // namespace

QString quotingMessage(MessageId id, Language language, const std::string &subject,
                       const std::string &detail, Qt::TextElideMode elide)
{
    QFont messageFont;
    messageFont.setPixelSize(kMessagePixelSize);
    const QString quoted =
        QFontMetrics(messageFont)
            .elidedText(QString::fromStdString(subject), elide, PhoneForm::kWidth - 80);
    return QString::fromStdString(messageText(id, language, quoted.toStdString(), detail));
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // A typed tag or a quoted file name is shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(sharedStyleSheet()); // the main menu, a possible parent, has none
    nameButtons(box, parent);
    box.exec();
}

bool confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(sharedStyleSheet());
    box.setDefaultButton(QMessageBox::No);
    nameButtons(box, parent);
    return box.exec() == QMessageBox::Yes;
}

QString askSavePathInDialog(QWidget *parent, const QString &caption, const QString &suggested,
                            const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

} // namespace kalvor
