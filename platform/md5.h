#pragma once
// MD5 of a whole file, streamed: the content updater compares local files with the content list
// by this digest.
#include "platform/exceptions.h"

#include <QString>

// 32 upper-case hexadecimal digits of the file's whole content. Opens the file read-only; a file
// that cannot be opened (missing, a directory, no permission) raises EFOpenError, a read that
// fails part-way raises EReadError: never a digest of part of a file.
QString FileMD5(const QString& path);

namespace Md5Detail {
// The read block size FileMD5 uses; the benchmark measures it against others.
constexpr qint64 kDefaultBlockSize = 1 << 20;
QString FileMD5(const QString& path, qint64 blockSize);
}  // namespace Md5Detail
