/*
 * Writes a file whole or not at all. A new file with a random hidden name is made beside the
 * target, the caller's content goes into it, and only after it is synced and closed is it renamed
 * over the target. The device path wraps the new file's descriptor in an unbuffered device that
 * keeps the first system error. The by-name path closes the descriptor so a library can open the
 * file itself, and commit opens it again. The temporary file's destructor deletes it unless the
 * rename happened, so every early return leaves no partial file.
 */
#include "wholefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

namespace kalvor {

namespace {

// Writes straight to the file: a write the system refuses fails at once and keeps its reason,
// where a buffer would report it later or not at all.
class DirectDevice final : public QIODevice
{
public:
    explicit DirectDevice(int descriptor) : m_descriptor(descriptor)
    {
        // Unbuffered makes each write() of the device reach writeData at once, so a failure shows
        // on the call that caused it.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int failure() const { return m_failure; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Loops because write() may take fewer bytes than asked: for 10 bytes taken as 6 then 4, done
    // goes 6 then 10. An interrupted call is retried; any other error is kept in m_failure and
    // makes this call fail.
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failure != 0)
            return -1; // nothing more after a failed write: the file has a hole
        qint64 done = 0;
        while (done < size) {
            const ssize_t written = ::write(m_descriptor, data + done, size_t(size - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                m_failure = errno;
                setErrorString(QString::fromLocal8Bit(std::strerror(m_failure)));
                return -1;
            }
            done += written;
        }
        return done;
    }

private:
    int m_descriptor;
    int m_failure = 0;
};

// The file that is written to: a new name beside the target, made for this write alone.
class Temporary
{
public:
    explicit Temporary(const QString &target) : m_target(target)
    {
        const QFileInfo info(target);
        // The name sits in the target's folder, so the rename stays within one file system. O_EXCL
        // makes open fail rather than take an existing file; only that clash (EEXIST) tries
        // another random name, up to 100 times, and any other error stops at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = info.absoluteDir().filePath(
                QStringLiteral(".%1.%2.part")
                    .arg(info.fileName())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            m_descriptor = ::open(QFile::encodeName(m_path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_descriptor >= 0 || errno != EEXIST)
                break;
        }
        // errno is still that of the last open, so m_failure holds why no file was made.
        if (m_descriptor < 0)
            m_failure = errno;
        m_created = m_descriptor >= 0;
    }
    // Runs on every return of writeThroughTemporary: the file is deleted unless commit renamed it
    // onto the target.
    ~Temporary()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (m_created && !m_renamed)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

    int descriptor() const { return m_descriptor; }
    const QString &path() const { return m_path; }
    // What went wrong so far; 0 for nothing.
    int failure() const { return m_failure; }

    // Leaves the file to a writer that opens it by name; commit opens it again, without following
    // a link, to sync it.
    void closeForOthers()
    {
        ::close(m_descriptor);
        m_descriptor = -1;
    }

    // Synced, given the mode of the file it replaces, closed and renamed over the target.
    int commit()
    {
        if (m_descriptor < 0) {
            m_descriptor =
                ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            if (m_descriptor < 0)
                return errno;
        }
        // The new file takes the permission bits of the file it replaces; a target that does not
        // exist yet, or a failed chmod, leaves the mode that open gave.
        struct stat replaced = {};
        const QByteArray target = QFile::encodeName(m_target);
        if (::stat(target.constData(), &replaced) == 0)
            (void)::fchmod(m_descriptor, replaced.st_mode & 07777);
        // The data reaches the disk before the rename, so the target never names a file whose
        // content is only in memory; close is checked as well, since it can report a write error
        // of its own.
        if (::fsync(m_descriptor) != 0)
            return errno;
        const int descriptor = std::exchange(m_descriptor, -1);
        if (::close(descriptor) != 0)
            return errno;
        // rename replaces the target in one step, so readers see either the old file or the new
        // one.
        if (::rename(QFile::encodeName(m_path).constData(), target.constData()) != 0)
            return errno;
        m_renamed = true;
        // The rename itself reaches the disk with its folder.
        const int folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The new file is already in place here, so a folder that cannot be opened or synced is
        // not reported as a failure.
        if (folder >= 0) {
            (void)::fsync(folder);
            ::close(folder);
        }
        return 0;
    }

private:
    QString m_target;
    QString m_path;
    int m_descriptor = -1;
    int m_failure = 0;
    bool m_created = false;
    bool m_renamed = false;
};

// A link is followed, so that the file it points to is the one replaced.
QString resolvedTarget(const QString &path)
{
    const QFileInfo info(path);
    // Only an existing link is resolved; a link that points nowhere falls to absoluteFilePath, so
    // the rename replaces the link itself.
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

template <typename Write>
DataResult writeThroughTemporary(const QString &path, Language language, Write write)
{
    // A folder at the target is refused before any file is made, the writer runs only on a created
    // file, and commit only after the writer succeeded; each earlier return leaves deletion to the
    // destructor.
    const QString target = resolvedTarget(path);
    if (QFileInfo(target).isDir())
        return DataResult::failure(fileErrorText(EISDIR, language));
    Temporary temporary(target);
    if (temporary.failure() != 0)
        return DataResult::failure(fileErrorText(temporary.failure(), language));
    if (DataResult written = write(temporary); !written.ok())
        return written;
    if (const int failure = temporary.commit(); failure != 0)
        return DataResult::failure(fileErrorText(failure, language));
    return DataResult::success();
}

} // namespace

DataResult writeWholeFile(const QString &path, Language language, const DeviceWriter &write)
{
    // The device lives only inside this lambda, so nothing writes to the descriptor once the
    // writer returns and commit takes it over.
    return writeThroughTemporary(path, language, [&](Temporary &temporary) {
        DirectDevice device(temporary.descriptor());
        DataResult written = write(device);
        // The system's reason wins: a writer that noticed a failure knows less of it.
        if (device.failure() != 0)
            return DataResult::failure(fileErrorText(device.failure(), language));
        return written;
    });
}

DataResult writeWholeFile(const QString &path, Language language, std::string_view bytes)
{
    // bytes is a view: the data it points to must stay alive for the call, which finishes before
    // returning.
    return writeWholeFile(path, language, [bytes](QIODevice &device) {
        (void)device.write(bytes.data(), qint64(bytes.size())); // a failure is the device's
        return DataResult::success();
    });
}

DataResult writeWholeFileByName(const QString &path, Language language,
                                const NamedFileWriter &write)
{
    return writeThroughTemporary(path, language, [&](Temporary &temporary) {
        temporary.closeForOthers();
        return write(temporary.path());
    });
}

QString fileErrorText(int errorNumber, Language language)
{
    const auto text = [language](TextId id) { return QString::fromUtf8(textOf(id, language)); };
    // Common errors get their own text; any other number falls to the general text with the number
    // filled in. EDQUOT is checked only where the system defines it.
    switch (errorNumber) {
    case ENOSPC:
        return text(TextId::FileDiskFull);
#ifdef EDQUOT
    case EDQUOT:
        return text(TextId::FileQuotaUsedUp);
#endif
    case EFBIG:
        return text(TextId::FileTooLarge);
    case EACCES:
    case EPERM:
        return text(TextId::FileNoPermission);
    case EROFS:
        return text(TextId::FileReadOnlyMedium);
    case ENOENT:
    case ENOTDIR:
        return text(TextId::FileNoFolder);
    case EISDIR:
        return text(TextId::FileFolderHasName);
    case ENAMETOOLONG:
        return text(TextId::FileNameTooLong);
    case EIO:
        return text(TextId::FileInputOutput);
    default:
        return text(TextId::FileSystemError).arg(errorNumber);
    }
}

} // namespace kalvor
