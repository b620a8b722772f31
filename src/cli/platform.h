#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/commandline.h"

// What differs between Linux and Windows: the process's standard streams and files named in
// UTF-8. On Windows the arguments arrive as UTF-16 (wmain) and are handed on in UTF-8, file names
// go back to UTF-16, a console is written in UTF-16 whatever its code page, and no byte of a CSV
// or of standard input is translated by the C library.
namespace kalvor::cli {

// A file read from its start to its end, opened by its UTF-8 name.
class InputFile
{
public:
    explicit InputFile(std::string_view name);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // The errno of an open that failed.
    int openError() const { return m_openError; }
    // As Streams::read: up to size bytes, 0 at the end, -1 after an error.
    long read(char *buffer, size_t size);

private:
    int m_descriptor = -1;
    int m_openError = 0;
};

// The process's standard streams, written without stdio's buffering: a batch hands over blocks
// of a megabyte. Standard output is CSV or text (writesCsv); on Windows text written to a file
// or a pipe gets CRLF line ends, as every Windows program's text does, and CSV keeps its own.
class ProcessStreams : public Streams
{
public:
    explicit ProcessStreams(bool csvOutput);

    long read(char *buffer, size_t size) override;
    bool write(std::string_view text) override;
    void writeError(std::string_view text) override;
    bool errorIsTerminal() const override;

    int outputError() const override { return m_writeError; }

private:
    bool m_csvOutput;
    int m_writeError = 0;
#ifdef _WIN32
    std::string m_consoleRest[2]; // standard output's and standard error's cut-off UTF-8
#endif
};

} // namespace kalvor::cli
