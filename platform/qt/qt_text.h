#pragma once

// CP932 bytes <-> QString, for showing texts and taking typed text.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

QString ToQString(std::string_view cp932_bytes);            // invalid bytes show as U+FFFD
std::optional<std::string> ToCp932(const QString& text);    // empty when not representable
std::string ToCp932Lossy(const QString& text);              // '?' for what CP932 lacks
// UTF-8, each lone surrogate as U+FFFD (which CP932 lacks) where Qt would
// write '?', a character CP932 has: the text as Windows converts it.
std::string ToUtf8Marked(const QString& text);
