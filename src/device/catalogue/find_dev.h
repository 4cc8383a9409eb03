#pragma once
// The device catalogue: which devices the program knows and how each is recognised. Delivered as
// the password-protected archive res/Home/Icons/Ndevice.zip, unpacked at start and read from
// its Ndevice.json. Record indexes carry meaning: 0 is the cable device, 1 the 2.4 GHz receiver.
#include <string>
#include <vector>

#include "device/catalogue/device_record.h"
#include "device/catalogue/zip_reader.h"
#include "platform/fs/fs.h"

namespace mousecfg {

inline constexpr const char* kCatalogueArchive = "res/Home/Icons/Ndevice.zip";
inline constexpr const char* kCatalogueFolder = "res/Home/Icons";
inline constexpr const char* kCatalogueFile = "res/Home/Icons/Ndevice.json";
inline constexpr const char* kCatalogueLogFile = "res/file_error.txt";

class FindDev {
 public:
  FindDev(ProgramFolder folder, std::string archivePassword, ZipExtractionLimits limits = {});
  virtual ~FindDev() = default;

  // Unpacks the archive and reads the catalogue into Records; failures go to the log
  // (res/file_error.txt, only when it exists) and the debug output. Called once at start.
  void LoadDeviceCatalog();

  // The lines the last load wrote to the log file.
  const std::vector<std::string>& CatalogueLogLines() const { return logLines_; }

  std::vector<DeviceRecord> Records;  // filled once at start; never grows or shrinks afterwards
  std::vector<std::string> TypeNames{"Mouse", "Keyboard", "Pad", "Headphone"};
  int LastChangeRemoved = 0;  // 1 after a device notice closed a record, 0 after one opened one

 private:
  void ExtractAndRead(class CatalogueLog& log);
  void DropUnsafeFolders(class CatalogueLog& log);

  ProgramFolder folder_;
  std::string password_;
  ZipExtractionLimits limits_;
  std::vector<std::string> logLines_;
};

}  // namespace mousecfg
