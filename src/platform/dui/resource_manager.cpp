#include "platform/dui/resource_manager.h"

#include "platform/dui/paint_manager.h"

namespace mousecfg {

void RelayoutAllPaintManagers();  // paint_manager.cpp

CResourceManager& CResourceManager::GetInstance() {
  static CResourceManager instance;
  return instance;
}

void CResourceManager::SetTextQueryInterface(IQueryControlText* query) {
  query_ = query;
  if (!query) answers_.clear();
}

std::string CResourceManager::GetText(std::string_view id, std::string_view type) {
  auto it = answers_.find(id);
  if (it == answers_.end()) {
    if (!query_) return std::string(id);
    it = answers_.emplace(std::string(id), query_->QueryControlText(id, type)).first;
  }
  return it->second ? *it->second : std::string(id);
}

void CResourceManager::ReloadText() {
  if (!query_) return;
  for (auto& [id, answer] : answers_) answer = query_->QueryControlText(id, "");
  RelayoutAllPaintManagers();
}

}  // namespace mousecfg
