#pragma once
// Writing a file the program makes: a case, or the calculation sheet. One check of where it goes
// and one way of writing, so that nothing the program writes replaces its own input, a device, a
// named pipe or anything else that is not a regular file, or leaves a file cut short.
//
// QtCore only, as cases/case.h, so that the command line writes without windows.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cases {

// Why `path` must not be written, or an empty string when it may: it is a regular file (or a
// symbolic link to one) that is none of `caseFiles` (the cases it is made from), or a name not
// yet taken. Files are compared by
// identity (device and inode), so that a link or another spelling of an input is found too. A
// path that cannot be looked at (a folder missing or not a folder) is left to the write, which
// says why it fails.
QString refusedTarget(const QString& path, const QStringList& caseFiles = {});

// Writes `bytes` to `path` whole or not at all, through QSaveFile: the old file stays as it was
// unless the new one was written entirely. Refuses what refusedTarget refuses. Returns an empty
// string on success, otherwise why it failed.
QString saveWhole(const QString& path, const QByteArray& bytes, const QStringList& caseFiles = {});

} // namespace cases
