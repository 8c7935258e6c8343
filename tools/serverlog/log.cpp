/*
 * ServerLog keeps one file-scope QFile: Open aims it at a truncated file or standard output, and
 * Line writes each text as a UTF-8 line and flushes it.
 */
#include "tools/serverlog/log.h"

#include <QFile>

#include <cstdio>

namespace {
QFile gFile;
}

namespace ServerLog {

bool Open(const QString& path) {
    if (path.isEmpty()) return gFile.open(stdout, QIODevice::WriteOnly);
    gFile.setFileName(path);
    return gFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void Line(const QString& text) {
    gFile.write((text + u'\n').toUtf8());
    gFile.flush();
}

}  // namespace ServerLog
