#pragma once
// An immutable text that copies share: one allocation holds the count and the bytes, and a copy
// only counts. A text may also be a part of a larger one, sharing its bytes: the values of a
// parsed skin stay in the skin's bytes, and a default list's values in the list. Skins hand the
// same long image strings to every control of a kind. The count is a plain integer: like the
// controls that hold them, these texts live on the UI thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace mousecfg {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string_view text);
  // The string's bytes as they are, without a copy (a file just read).
  static SharedText Taking(std::string&& text);
  SharedText(const SharedText& other) noexcept
      : block_(other.block_), offset_(other.offset_), size_(other.size_) {
    if (block_) ++block_->refs;
  }
  SharedText(SharedText&& other) noexcept
      : block_(std::exchange(other.block_, nullptr)), offset_(other.offset_), size_(other.size_) {}
  SharedText& operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    std::swap(offset_, other.offset_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~SharedText() {
    if (block_ && --block_->refs == 0) Free(block_);
  }

  std::string_view View() const {
    return block_ ? std::string_view(Bytes() + offset_, size_) : std::string_view{};
  }
  bool Empty() const { return !block_; }

  // Whether `part` lies inside this text's bytes.
  bool Holds(std::string_view part) const;
  // `part` sharing this text's bytes when it lies inside them, else a copy of its own.
  SharedText Share(std::string_view part) const;

  // The bytes of a text no copy shares yet, for a parser that works in place before handing out
  // parts of it.
  char* UnsharedBytes();

 private:
  struct Block {
    std::size_t refs;
    std::string* taken;  // the string the bytes were taken from; null when they follow the block
  };
  struct TakenBlock;
  static void Free(Block* block);
  char* Bytes() const { return block_->taken ? block_->taken->data() : reinterpret_cast<char*>(block_ + 1); }

  Block* block_ = nullptr;  // null for the empty text
  std::uint32_t offset_ = 0;
  std::uint32_t size_ = 0;
};

}  // namespace mousecfg
