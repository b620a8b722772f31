#pragma once

#include <functional>
#include <string>

#include <QString>
#include <Qt>

#include "core/text/messages.h"

class QWidget;

namespace kalvor {

// One of the program's own messages in a language, a quoted text in it cut to what fits across
// the window: a pasted page of text would make the message wider than the screen. A path is
// cut in the middle, so that its file name stays.
QString quotingMessage(MessageId id, Language language, const std::string &subject,
                       const std::string &detail = {}, Qt::TextElideMode elide = Qt::ElideRight);

// A plain modal message with an OK button.
void showMessage(QWidget *parent, const QString &text);

// Asks where to write an export: the file dialog, or a test's stand-in. An empty answer writes
// nothing.
using SavePathAsker = std::function<QString(QWidget *parent, const QString &caption,
                                            const QString &suggested, const QString &filter)>;
QString askSavePathInDialog(QWidget *parent, const QString &caption, const QString &suggested,
                            const QString &filter);

// A modal Yes/No question whose default button is No; true only for Yes.
bool confirm(QWidget *parent, const QString &text);

} // namespace kalvor
