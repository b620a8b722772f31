#pragma once

#include <functional>
#include <optional>

#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace kalvor {

// Asks for a printer in the system's print dialog and prints on it what draw draws, with the
// margins given in millimetres: offered in the dialog and set again after it, since the paper and
// the orientation are the user's but a printer's own narrow margins would clip the edges.
// Qt's print support lives in a module of its own (kalvorprint), loaded at the first print, so
// that a start does not load it. Nothing when printed or cancelled; else why printing is not
// possible (the module or Qt's print support cannot be loaded).
std::optional<QString> printWithDialog(QWidget *parent, const QMarginsF &margins,
                                       const std::function<void(QPagedPaintDevice &)> &draw);

} // namespace kalvor
