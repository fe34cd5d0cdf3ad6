#pragma once

// CP932 bytes <-> QString, for showing texts and taking typed text.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

QString ToQString(std::string_view cp932_bytes);            // invalid bytes show as U+FFFD
std::optional<std::string> ToCp932(const QString& text);    // empty when not representable
std::string ToCp932Lossy(const QString& text);              // '?' for what CP932 lacks
