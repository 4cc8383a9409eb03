#pragma once
// The process-wide control-text lookup: a control whose text is a resource id shows what the
// registered IQueryControlText answers for it. Answers are kept until ReloadText asks again.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dui/notify.h"

namespace mousecfg {

class CResourceManager {
 public:
  static CResourceManager& GetInstance();

  // Null unregisters and forgets every kept answer.
  void SetTextQueryInterface(IQueryControlText* query);
  IQueryControlText* GetTextQueryInterface() const { return query_; }
  // The kept answer, else the query's; an id nobody answers stands for itself.
  std::string GetText(std::string_view id, std::string_view type = "");
  // Asks again for every id asked so far and lays out every window again.
  void ReloadText();

 private:
  IQueryControlText* query_ = nullptr;
  std::map<std::string, std::optional<std::string>, std::less<>> answers_;
};

}  // namespace mousecfg
