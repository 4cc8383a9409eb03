#include "gif_writer.h"

#include <string_view>

#include "platform/fs/fs.h"

namespace res_images {

namespace {

void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Bits gathered least significant first, handed out in sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  void Put(int code, int width) {
    bits_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  void Finish(std::vector<std::uint8_t>& out) {
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    for (size_t at = 0; at < bytes_.size(); at += 255) {
      const size_t size = std::min<size_t>(255, bytes_.size() - at);
      out.push_back(static_cast<std::uint8_t>(size));
      out.insert(out.end(), bytes_.begin() + at, bytes_.begin() + at + size);
    }
    out.push_back(0);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifAnimation& animation) {
  int tableBits = 1;
  while ((1 << tableBits) < static_cast<int>(animation.palette.size())) ++tableBits;
  const int minCodeSize = std::max(2, tableBits);
  const int clearCode = 1 << minCodeSize;
  const int endCode = clearCode + 1;
  const int codeWidth = minCodeSize + 1;
  // The decoder adds one table entry per code after the first; clear before the width would grow.
  const int codesPerClear = (1 << codeWidth) - clearCode - 2;

  std::vector<std::uint8_t> out;
  for (const char c : std::string_view("GIF89a")) out.push_back(static_cast<std::uint8_t>(c));
  Put16(out, animation.width);
  Put16(out, animation.height);
  out.push_back(static_cast<std::uint8_t>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
  out.push_back(0);  // background colour index
  out.push_back(0);  // no aspect ratio
  for (int i = 0; i < (1 << tableBits); ++i) {
    const Rgb colour = i < static_cast<int>(animation.palette.size()) ? animation.palette[i] : Rgb{0, 0, 0};
    out.insert(out.end(), colour.begin(), colour.end());
  }
  // Loop for ever.
  for (const std::uint8_t b : {0x21, 0xFF, 0x0B}) out.push_back(b);
  for (const char c : std::string_view("NETSCAPE2.0")) out.push_back(static_cast<std::uint8_t>(c));
  for (const std::uint8_t b : {0x03, 0x01, 0x00, 0x00, 0x00}) out.push_back(b);

  for (const std::vector<std::uint8_t>& frame : animation.frames) {
    const bool transparent = animation.transparentIndex >= 0;
    for (const std::uint8_t b : {0x21, 0xF9, 0x04}) out.push_back(b);
    out.push_back(
        static_cast<std::uint8_t>((transparent ? 0x01 : 0x00) | (2 << 2)));  // restore to background
    Put16(out, animation.delayCentiseconds);
    out.push_back(static_cast<std::uint8_t>(transparent ? animation.transparentIndex : 0));
    out.push_back(0);
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, animation.width);
    Put16(out, animation.height);
    out.push_back(0);  // no local colour table, not interlaced
    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    CodeWriter codes;
    int sinceClear = codesPerClear;
    for (const std::uint8_t index : frame) {
      if (sinceClear == codesPerClear) {
        codes.Put(clearCode, codeWidth);
        sinceClear = 0;
      }
      codes.Put(index, codeWidth);
      ++sinceClear;
    }
    codes.Put(endCode, codeWidth);
    codes.Finish(out);
  }
  out.push_back(0x3B);
  return out;
}

bool WriteGif(const std::filesystem::path& file, const GifAnimation& animation) {
  const std::vector<std::uint8_t> bytes = EncodeGif(animation);
  return mousecfg::AtomicWriteFile(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace res_images
