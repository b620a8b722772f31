#include "style.h"

#include <QFile>

namespace kalvor {

const QString &sharedStyleSheet()
{
    static const QString text = [] {
        QFile file(QStringLiteral(":/style.qss"));
        QString sheet =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        // The colours the main menu paints with, put in where the sheet names them. Longer
        // names first, so that @accentPressed is not taken for @accent.
        const std::pair<const char *, QColor> colours[] = {
            {"@accentPressed", colour::accentPressed},
            {"@panelFade", colour::panelFade},
            {"@subtitle", colour::subtitle},
            {"@accent", colour::accent},
            {"@page", colour::page},
            {"@text", colour::text},
        };
        for (const auto &[name, value] : colours)
            sheet.replace(QLatin1String(name), value.name());
        return sheet;
    }();
    return text;
}

} // namespace kalvor
