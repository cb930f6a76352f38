#pragma once
// Catches what the program writes to the standard error stream, at the level of the file
// descriptor, as a terminal or a log would receive it.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace fixture {

class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // The lines written since the capture began or since the last take(), and forgets them.
    QStringList take()
    {
        std::fflush(stderr);
        QByteArray bytes;
        std::rewind(file_);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::rewind(file_);
        if (ftruncate(fileno(file_), 0) != 0)
            return {QStringLiteral("(the capture file could not be emptied)")};
        return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

} // namespace fixture
