// catalogue-pack ARCHIVE FILE...
// Packs each FILE (stored under its file name, deflated) into ARCHIVE with the traditional ZIP
// encryption. The password comes from the environment variable MOUSECFG_CATALOGUE_PASSWORD, so it
// never appears on a command line.
#include <cstdio>
#include <vector>

#include "device/catalogue/catalogue_password.h"
#include "device/catalogue/zip_writer.h"
#include "platform/env/environment.h"

int main(int argc, char** argv) {
  using namespace mousecfg;
  if (argc < 3) {
    std::fprintf(stderr, "usage: catalogue-pack ARCHIVE FILE...\n");
    return 2;
  }
  const auto password = EnvironmentValue(kCataloguePasswordVariable);
  if (!password) {
    std::fprintf(stderr, "catalogue-pack: %s is not set\n", kCataloguePasswordVariable);
    return 2;
  }
  std::vector<ZipWriterItem> items;
  for (int i = 2; i < argc; ++i) {
    auto data = ReadWholeFile(argv[i]);
    if (!data) {
      std::fprintf(stderr, "catalogue-pack: cannot read %s\n", argv[i]);
      return 1;
    }
    items.push_back({fs::path(argv[i]).filename().string(), std::move(*data), true});
  }
  if (!WriteEncryptedZip(argv[1], items, *password)) {
    std::fprintf(stderr, "catalogue-pack: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
