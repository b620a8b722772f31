/*
 * Reads the style sheet from the resources on the first call and gives every caller the same text
 * afterwards.
 */
#include "style.h"

#include <QFile>

namespace kalvor {

const QString &sharedStyleSheet()
{
    static const QString text = [] {
        QFile file(QStringLiteral(":/style.qss"));
        // If the resource cannot be opened, the sheet is empty and widgets keep Qt's default look.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

} // namespace kalvor
