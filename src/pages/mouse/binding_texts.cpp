/*
 * Fills the text of each key-map entry from the macro store or the key's usage, and writes into
 * each macro the keys of one device bound to it. Every walk covers at most the first kKeyMapCount
 * key maps of the record and all entries of each.
 */
#include "pages/mouse/binding_texts.h"

#include <algorithm>

#include "device/image/key_action.h"
#include "platform/keyboard/key_codes.h"
#include "platform/text/text.h"

namespace mousecfg {
namespace {

// The key maps the record holds, at most the four a device has.
size_t KeyMapsHeld(const MouseConfigRecord& record) {
  return std::min(record.keyMaps.size(), static_cast<size_t>(kKeyMapCount));
}

std::string KeyNameOfUsage(int code) {
  return ScanCodeToKeyName(HidUsageToScanCode(static_cast<uint32_t>(code)));
}

}  // namespace

std::string MacroBindingText(const MacroStore& store, std::string_view grpGuid, std::string_view macGuid) {
  for (const MacroGroup& group : store.Groups()) {
    if (group.guid != grpGuid) continue;
    for (const MacroItem& macro : group.macros)
      if (macro.guid == macGuid) return kMacroBindingPrefix + Utf16ToUtf8(macro.name);
  }
  return kNoSuchMacroText;
}

std::string DefaultFunctionText(const MouseConfigRecord& record, int defaultCode) {
  // For example, a default code of 260 is usage 4, and the name of the key with that usage is the
  // caption.
  if (defaultCode >= kKeyUsageCodeBase) return KeyNameOfUsage(defaultCode - kKeyUsageCodeBase);
  return record.GetKeyFunctionText(defaultCode);
}

void RefreshMacroBoundKeys(MouseConfigRecord& record, const MacroStore& store) {
  for (size_t i = 0; i < KeyMapsHeld(record); ++i) {
    for (auto& [name, entry] : record.keyMaps[i]) {
      if (!IsUserMacroCode(entry.functionCode)) continue;
      entry.text = MacroBindingText(store, entry.grpGuid, entry.macGuid);
      // A found macro keeps its code; only a missing one falls back below.
      if (entry.text != kNoSuchMacroText) continue;
      entry.functionCode = entry.defaultCode;
      entry.text = DefaultFunctionText(record, entry.defaultCode);
    }
  }
}

void RefreshRecordedKeyTexts(MouseConfigRecord& record) {
  for (size_t i = 0; i < KeyMapsHeld(record); ++i) {
    for (auto& [name, entry] : record.keyMaps[i])
      if (entry.functionCode >= kFirstRecordedKeyCode) entry.text = KeyNameOfUsage(entry.functionCode);
  }
}

void UpdateMacroUsage(const MouseConfigRecord& record, MacroStore& store, const std::string& deviceName) {
  const std::u16string device = Utf8ToUtf16(deviceName);
  for (MacroGroup& group : store.Groups()) {
    for (MacroItem& macro : group.macros) {
      // Every macro first loses its count and this device's entry, so a macro no longer bound here
      // ends with neither.
      macro.boundKeyCount = 0;
      macro.bindings.erase(device);
      std::vector<KeyBinding> keys;
      for (size_t i = 0; i < KeyMapsHeld(record); ++i) {
        for (const auto& [name, entry] : record.keyMaps[i]) {
          // Entries with an empty GUID are never matched, even against a group or macro whose GUID
          // is empty.
          if (entry.macGuid.empty() || entry.grpGuid.empty() || entry.grpGuid != group.guid ||
              entry.macGuid != macro.guid)
            continue;
          keys.push_back(
              {kBoundKeyNamePrefix + std::to_string(i + 1), DefaultFunctionText(record, entry.defaultCode)});
          ++macro.boundKeyCount;
        }
      }
      if (!keys.empty()) macro.bindings[device] = std::move(keys);
    }
  }
}

}  // namespace mousecfg
