#include "platform.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kalvor::cli {

namespace {

#ifdef _WIN32

std::wstring widen(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(size), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
    wide.resize(static_cast<size_t>(length));
    return wide;
}

// The console handle behind a descriptor, or null when it is a file, a pipe or the NUL device.
HANDLE consoleOf(int descriptor)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// Where a UTF-8 text may be cut so that no sequence is split: before an unfinished last one.
size_t completeLength(std::string_view text)
{
    const size_t size = text.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead byte
        const size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size;
}

// A console shows UTF-16 whatever its code page; the bytes of a sequence that a write cut off
// wait in rest for the next write.
bool writeConsole(HANDLE console, std::string_view text, std::string &rest)
{
    std::string whole = rest + std::string(text);
    const size_t complete = completeLength(whole);
    rest = whole.substr(complete);
    std::wstring wide = widen(std::string_view(whole).substr(0, complete));
    // Older consoles refuse very long writes.
    constexpr size_t kPiece = 8192;
    for (size_t at = 0; at < wide.size(); at += kPiece) {
        const DWORD count = static_cast<DWORD>(std::min(kPiece, wide.size() - at));
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, count, &written, nullptr)) {
            errno = EIO;
            return false;
        }
    }
    return true;
}

#endif

// Up to size bytes: the count, 0 at the end, -1 after an error.
long readSome(int descriptor, char *buffer, size_t size)
{
#ifdef _WIN32
    return _read(descriptor, buffer, static_cast<unsigned>(std::min<size_t>(size, 1 << 30)));
#else
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
#endif
}

bool writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
#ifdef _WIN32
        const int count = _write(descriptor, text.data(),
                                 static_cast<unsigned>(std::min<size_t>(text.size(), 1 << 30)));
#else
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
#endif
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(count));
    }
    return true;
}

// Text as the platform writes it to a file or a pipe: with CRLF line ends on Windows.
bool writeText(int descriptor, std::string_view text)
{
#ifdef _WIN32
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return writeAll(descriptor, lines);
#else
    return writeAll(descriptor, text);
#endif
}

} // namespace

InputFile::InputFile(std::string_view name)
{
#ifdef _WIN32
    m_descriptor = _wopen(widen(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    m_descriptor = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
#endif
    if (m_descriptor < 0)
        m_openError = errno;
}

InputFile::~InputFile()
{
    if (m_descriptor >= 0) {
#ifdef _WIN32
        _close(m_descriptor);
#else
        ::close(m_descriptor);
#endif
    }
}

long InputFile::read(char *buffer, size_t size)
{
    return readSome(m_descriptor, buffer, size);
}

ProcessStreams::ProcessStreams(bool csvOutput) : m_csvOutput(csvOutput)
{
#ifdef _WIN32
    // Every byte passes as it is; where text wants CRLF, writeText adds it.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
#endif
}

long ProcessStreams::read(char *buffer, size_t size)
{
    return readSome(0, buffer, size);
}

bool ProcessStreams::write(std::string_view text)
{
    if (m_writeError != 0)
        return false;
    bool written = false;
    errno = 0;
#ifdef _WIN32
    if (HANDLE console = consoleOf(1))
        written = writeConsole(console, text, m_consoleRest[0]);
    else
#endif
        written = m_csvOutput ? writeAll(1, text) : writeText(1, text);
    if (!written)
        m_writeError = errno != 0 ? errno : EIO;
    return written;
}

void ProcessStreams::writeError(std::string_view text)
{
#ifdef _WIN32
    if (HANDLE console = consoleOf(2)) {
        writeConsole(console, text, m_consoleRest[1]);
        return;
    }
#endif
    writeText(2, text);
}

bool ProcessStreams::errorIsTerminal() const
{
#ifdef _WIN32
    return consoleOf(2) != nullptr;
#else
    return ::isatty(STDERR_FILENO) == 1;
#endif
}

} // namespace kalvor::cli
