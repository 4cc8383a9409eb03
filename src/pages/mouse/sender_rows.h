#pragma once
// Rows of the mouse page's handler tables: which senders a row takes (by name, by a part of the
// name, or by option group) and its handler; the first row that takes the sender decides. UI
// thread.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/dui/control.h"

namespace mousecfg {

enum class SenderMatch { kName, kNameContains, kGroup };

template <class Handler>
struct SenderRow {
  SenderMatch match;
  std::string_view text;
  Handler handler;  // null: the sender is taken and nothing is done
};

bool SenderMatches(SenderMatch match, std::string_view text, const CControlUI& sender);

// The first row that takes the sender; null when none does.
template <class Handler, std::size_t N>
const SenderRow<Handler>* FindSenderRow(const std::array<SenderRow<Handler>, N>& rows,
                                        const CControlUI& sender) {
  for (const SenderRow<Handler>& row : rows)
    if (SenderMatches(row.match, row.text, sender)) return &row;
  return nullptr;
}

}  // namespace mousecfg
