// The catalogue archive: every item of any archive is extracted with the catalogue's password;
// nothing is ever written outside the extraction folder, and no symbolic link inside it.
#include "device/catalogue/catalogue_password.h"
#include "device/catalogue/zip_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const fs::path root = fuzz::Scratch() / "zip";
  const fs::path archive = root / "Ndevice.zip";
  const fs::path folder = root / "Icons";
  fs::remove_all(root);
  fuzz::WriteBytes(archive, fuzz::AsText(data, size));
  fs::create_directories(folder);

  static const std::string password = CatalogueArchivePassword();
  ZipReader reader({.perItem = 1u << 20, .total = 4u << 20});
  uint64_t count = 0;
  if (reader.Open(archive) == 0 && reader.ItemCount(count) == 0) {
    // Each item takes a central directory entry of at least 46 bytes: a count beyond what the
    // input can hold only repeats the failing step to the next entry.
    const uint64_t room = size / 46 + 1;
    for (uint64_t i = 0; i < count && i < room; ++i) reader.ExtractItem(i, folder, password);
  }
  reader.Close();

  for (const auto& entry : fs::directory_iterator(root))
    FUZZ_CHECK(entry.path() == archive || entry.path() == folder);
  FUZZ_CHECK(fs::is_directory(fs::symlink_status(folder)));
  for (const auto& entry : fs::recursive_directory_iterator(folder)) FUZZ_CHECK(!entry.is_symlink());
  return 0;
}
