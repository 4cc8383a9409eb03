#pragma once
// The catalogue file Ndevice.json: {"NDevice": [ {record}, ... ]}.
#include <string>
#include <string_view>
#include <vector>

#include "device/catalogue/device_record.h"

namespace mousecfg {

// "248A, 0x5B2C" -> {0x248A, 0x5B2C}: each comma-separated piece read as unsigned hexadecimal
// (leading white space and "0x" allowed, stops at the first non-digit, no digits give 0).
std::vector<uint32_t> ParseHexIdList(const std::string& text);

// True for one plain folder name: no separator, no drive, not "." or "..". Empty is not plain.
bool IsPlainFolderName(std::string_view name);

struct CatalogueReadResult {
  bool parsed = false;  // false: not valid JSON; records and typeNames were left alone
  std::string error;    // the JSON error that ended the read, if any
};

// Replaces records and typeNames with the catalogue in text. A JSON error drops the record being
// built and ends the list there; records appended before it stay.
CatalogueReadResult ReadCatalogueJson(std::string_view text, std::vector<DeviceRecord>& records,
                                      std::vector<std::string>& typeNames);

}  // namespace mousecfg
