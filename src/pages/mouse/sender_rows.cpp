#include "pages/mouse/sender_rows.h"

#include "platform/dui/option.h"

namespace mousecfg {

bool SenderMatches(SenderMatch match, std::string_view text, const CControlUI& sender) {
  switch (match) {
    case SenderMatch::kName:
      return sender.GetName() == text;
    case SenderMatch::kNameContains:
      return sender.GetName().find(text) != std::string::npos;
    case SenderMatch::kGroup: {
      const auto* option = dynamic_cast<const COptionUI*>(&sender);
      return option && option->GetGroup() == text;
    }
  }
  return false;
}

}  // namespace mousecfg
