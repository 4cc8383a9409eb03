#pragma once
// The power and sensor options of res/Set.ini and the record fields that carry them to the mouse:
// the settings messages take [Set] into the record before a write, the mouse page's reset takes
// the factory values of [Reset]. A constant table; any thread.
#include <array>
#include <string_view>

#include "config/record/mouse_config_record.h"
#include "config/settings/set_ini.h"

namespace mousecfg::set_ini {

struct RecordOption {
  std::string_view key;
  int MouseConfigRecord::*field;
};

inline constexpr std::array<RecordOption, 8> kRecordOptions = {{
    {kSavePowerSelect, &MouseConfigRecord::SavePowerSelect},
    {kSleepTime, &MouseConfigRecord::SleepTime},
    {kPDTime, &MouseConfigRecord::PDTime},
    {kStraightLineCorrectEn, &MouseConfigRecord::StraightLineCorrectEn},
    {kRippleCtrlEn, &MouseConfigRecord::RippleCtrlEn},
    {kSmoothLineEn, &MouseConfigRecord::SmoothLineEn},
    {kMoveWakeEn, &MouseConfigRecord::MoveWakeEn},
    {kLODHeight, &MouseConfigRecord::LODHeight},
}};

// The record field of an option key; null for a key that is none.
inline int MouseConfigRecord::*RecordFieldOf(std::string_view key) {
  for (const RecordOption& option : kRecordOptions)
    if (option.key == key) return option.field;
  return nullptr;
}

}  // namespace mousecfg::set_ini
