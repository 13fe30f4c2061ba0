// Text pieces shared by the JSON node writers and the text parser: key trimming, escapes, UTF-8, and
// reading and writing whole files with the messages ZilJSONException carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zil_json_text
{

// The key with white space (as the platform's text trimming knows it) removed at both ends.
std::string TrimKey(std::string_view aKey);
void AppendUtf8(std::string& aOut, std::uint32_t aCodePoint);
void AppendEscaped(std::string& aOut, std::string_view aText);
// aText escaped between double quotes.
void AppendQuoted(std::string& aOut, std::string_view aText);
// Throws ZilJSONException "<aMissingPrefix>File `name` not found." when the file cannot be read.
std::string ReadWholeFile(const std::string& aFileName, const char* aMissingPrefix);
void WriteWholeFile(const std::string& aFileName, const std::string& aBytes);

} // namespace zil_json_text
