#include "config/record/mouse_config_record.h"

#include <cstring>

namespace mousecfg {

std::string KeyButtonName(int index) { return kKeyButtonPrefix + std::to_string(index); }

int KeyButtonIndex(const std::string& name) {
  const size_t prefix = std::strlen(kKeyButtonPrefix);
  if (name.compare(0, prefix, kKeyButtonPrefix) != 0 || name.size() == prefix) return -1;
  int value = 0;
  for (size_t i = prefix; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || value > 1000) return -1;
    value = value * 10 + (name[i] - '0');
  }
  return value;
}

KeyMap FreshKeyMap() {
  KeyMap map;
  for (int n = 0; n < kMaxKeys; ++n) map[KeyButtonName(n)] = KeyEntry{};
  return map;
}

}  // namespace mousecfg
