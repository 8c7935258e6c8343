#pragma once
// The picture files that the form files store in the form (`Bitmap.File`, `Fill.Bitmap.File`).
#include <QString>
#include <QStringList>

// Reads every *.form file of folder and returns the bare file names they assign, without repeats,
// in the order first seen. A name with `{i}` inside a numbered object gives one name per number.
// Throws std::runtime_error when the folder or a file cannot be read.
QStringList PictureFilesInForms(const QString& folder);

// The same for one file's text (tests and the folder reader).
QStringList PictureFilesInFormText(const QString& text);
