#pragma once

#include <functional>
#include <string_view>

#include <QString>

#include "data/dataresult.h"
#include "core/text/catalogue.h"

class QIODevice;

// Every export (CSV, PDF, workbook) is written whole or not at all: into a new file beside the
// target, flushed, synced and checked, and only then renamed over the target. A full disk, a
// missing folder or a writer that gives up leaves an earlier file of that name as it was and
// no partial file behind. The failure says why in the language given.
namespace kalvor {

// The content written through a device that reports every failed write at once (no buffer
// hides it). The writer may fail on its own account too.
using DeviceWriter = std::function<DataResult(QIODevice &device)>;
DataResult writeWholeFile(const QString &path, Language language, const DeviceWriter &write);

// Bytes as they are.
DataResult writeWholeFile(const QString &path, Language language, std::string_view bytes);

// For a library that writes to a file name itself: it is given the temporary file's name.
using NamedFileWriter = std::function<DataResult(const QString &temporaryPath)>;
DataResult writeWholeFileByName(const QString &path, Language language,
                                const NamedFileWriter &write);

// Why a file operation failed, from the system's error number, in the language given.
QString fileErrorText(int errorNumber, Language language);

} // namespace kalvor
