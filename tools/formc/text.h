#pragma once
// Small text helpers: whole-file reading, UTF-8 decoding, identifiers.
#include <optional>
#include <string>
#include <string_view>

namespace formc {

std::optional<std::string> ReadWholeFile(const std::string& path);

// Decodes UTF-8 into code points; returns the byte offset of the first invalid sequence, if any.
std::optional<size_t> DecodeUtf8(std::string_view text, std::u32string& out);
void AppendUtf16(char32_t cp, std::u16string& out);

bool IsIdentStart(char c);
bool IsIdentChar(char c);
// A plain identifier: a letter or '_' and then letters, digits or '_' (no dots).
bool IsIdentifier(std::string_view s);

// The file name without folders and without its last extension.
std::string FileStem(const std::string& path);
std::string FileName(const std::string& path);

}  // namespace formc
