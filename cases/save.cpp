#include "cases/save.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

namespace cases {

QString refusedTarget(const QString& path, const QStringList& caseFiles)
{
    // stat, not lstat: QSaveFile writes through a symbolic link to the file it names, so the
    // file linked to is what would be replaced.
    struct stat target {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &target) != 0)
        return {};
    if (S_ISDIR(target.st_mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISFIFO(target.st_mode))
        return QStringLiteral("it is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(target.st_mode))
        return QStringLiteral("it is a socket, not a regular file");
    if (!S_ISREG(target.st_mode))
        return QStringLiteral("it is not a regular file");
    for (const QString& caseFile : caseFiles) {
        struct stat read {};
        if (::stat(QFile::encodeName(caseFile).constData(), &read) == 0 && read.st_dev == target.st_dev
            && read.st_ino == target.st_ino)
            return QStringLiteral("it is the case file “%1”, which it would replace").arg(caseFile);
    }
    return {};
}

QString saveWhole(const QString& path, const QByteArray& bytes, const QStringList& caseFiles)
{
    if (const QString why = refusedTarget(path, caseFiles); !why.isEmpty())
        return why;
    // Unbuffered, so that each write reports what reached the file: a full disk (or a file size
    // limit) first takes part of a write and then refuses the rest, and QFileDevice's buffer
    // loses that short write when it flushes, so that commit() would then put the cut file in
    // place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString why = file.errorString();
            file.cancelWriting();
            return why;
        }
        done += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace cases
