// The device catalogue (Ndevice.json) and the id lists in it: any text is read.
#include "device/catalogue/catalogue_json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::string_view text = fuzz::AsText(data, size);
  std::vector<DeviceRecord> records;
  std::vector<std::string> typeNames;
  ReadCatalogueJson(text, records, typeNames);
  for (const DeviceRecord& record : records) IsPlainFolderName(record.DevFolder);
  ParseHexIdList(std::string(text));
  return 0;
}
