#pragma once

#include <functional>

class QMarginsF;
class QPagedPaintDevice;
class QWidget;

// The one function of the print module (kalvorprint), which alone links Qt's print support:
// the print dialog, then what draw draws on the printer chosen (gui/export/printing.h).
extern "C" {
using PrintWithDialog = void (*)(QWidget *parent, const QMarginsF &margins,
                                 const std::function<void(QPagedPaintDevice &)> &draw);
}

namespace kalvor {
inline constexpr char kPrintWithDialog[] = "kalvorPrintWithDialog";
} // namespace kalvor
