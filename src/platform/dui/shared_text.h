#pragma once
// An immutable text that copies share: one allocation holds the count and the bytes, and a copy
// only counts. Skins hand the same long image strings to every control of a kind. The count is a
// plain integer: like the controls that hold them, these texts live on the UI thread.
#include <cstddef>
#include <string_view>
#include <utility>

namespace mousecfg {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string_view text);
  SharedText(const SharedText& other) noexcept : block_(other.block_) {
    if (block_) ++block_->refs;
  }
  SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText& operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText();

  std::string_view View() const {
    return block_ ? std::string_view(reinterpret_cast<const char*>(block_ + 1), block_->size)
                  : std::string_view{};
  }
  bool Empty() const { return !block_; }

 private:
  struct Block {
    std::size_t refs;
    std::size_t size;
  };
  Block* block_ = nullptr;  // null for the empty text
};

}  // namespace mousecfg
