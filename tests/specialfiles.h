#pragma once
// Files that are not regular files, made in a test's own folder: what a program that saves must
// never replace. A device node needs root; makeDevice says whether it could make one.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fixture {

enum class Special { Folder, Fifo, Socket, Device };

inline const char* specialName(Special kind)
{
    switch (kind) {
    case Special::Folder: return "folder";
    case Special::Fifo: return "named pipe";
    case Special::Socket: return "socket";
    case Special::Device: return "device";
    }
    return "";
}

// Makes `path` a file of `kind`: false where it cannot (a device without root).
inline bool makeSpecial(Special kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::Folder: return ::mkdir(name.constData(), 0700) == 0;
    case Special::Fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case Special::Device: // a node of its own with /dev/full's numbers: the real one stays safe
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the socket's file stays
        return bound;
    }
    }
    return false;
}

// The type bits of what `path` names, not following a symbolic link; 0 when there is nothing.
inline mode_t fileType(const QString& path)
{
    struct stat s {};
    return ::lstat(QFile::encodeName(path).constData(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

} // namespace fixture
