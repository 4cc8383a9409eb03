#include "platform/dui/shared_text.h"

#include <cassert>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace mousecfg {

struct SharedText::TakenBlock : Block {
  std::string text;
};

namespace {
std::uint32_t CheckedSize(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("SharedText: text too long");
  return static_cast<std::uint32_t>(text.size());
}
}  // namespace

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  size_ = CheckedSize(text);
  void* memory = ::operator new(sizeof(Block) + text.size());
  block_ = new (memory) Block{1, nullptr};
  std::memcpy(block_ + 1, text.data(), text.size());
}

SharedText SharedText::Taking(std::string&& text) {
  SharedText shared;
  if (text.empty()) return shared;
  shared.size_ = CheckedSize(text);
  auto* taken = new TakenBlock{{1, nullptr}, std::move(text)};
  taken->taken = &taken->text;
  shared.block_ = taken;
  return shared;
}

void SharedText::Free(Block* block) {
  if (block->taken) {
    delete static_cast<TakenBlock*>(block);
    return;
  }
  block->~Block();
  ::operator delete(block);
}

bool SharedText::Holds(std::string_view part) const {
  if (!block_) return false;
  const std::less_equal<const char*> notAfter;
  const char* begin = Bytes() + offset_;
  return notAfter(begin, part.data()) && notAfter(part.data() + part.size(), begin + size_);
}

SharedText SharedText::Share(std::string_view part) const {
  if (part.empty()) return {};
  if (!Holds(part)) return SharedText(part);
  SharedText shared(*this);
  shared.offset_ = static_cast<std::uint32_t>(part.data() - Bytes());
  shared.size_ = static_cast<std::uint32_t>(part.size());
  return shared;
}

char* SharedText::UnsharedBytes() {
  assert(!block_ || block_->refs == 1);
  return block_ ? Bytes() + offset_ : nullptr;
}

}  // namespace mousecfg
