#include "platform/dui/shared_text.h"

#include <cstring>
#include <new>

namespace mousecfg {

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  void* memory = ::operator new(sizeof(Block) + text.size());
  block_ = new (memory) Block{1, text.size()};
  std::memcpy(block_ + 1, text.data(), text.size());
}

SharedText::~SharedText() {
  if (block_ && --block_->refs == 0) {
    block_->~Block();
    ::operator delete(block_);
  }
}

}  // namespace mousecfg
