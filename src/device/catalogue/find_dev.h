#pragma once
// The device catalogue: which devices the program knows and how each is recognised. Delivered as
// the password-protected archive res/Home/Icons/Ndevice.zip, unpacked at start and read from
// its Ndevice.json. Record indexes carry meaning: 0 is the cable device, 1 the 2.4 GHz receiver.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "device/catalogue/device_record.h"
#include "device/catalogue/zip_reader.h"
#include "platform/fs/fs.h"
#include "platform/hid/hid_backend.h"
#include "platform/hid/hid_hotplug.h"

namespace mousecfg {

inline constexpr const char* kCatalogueArchive = "res/Home/Icons/Ndevice.zip";
inline constexpr const char* kCatalogueFolder = "res/Home/Icons";
inline constexpr const char* kCatalogueFile = "res/Home/Icons/Ndevice.json";
inline constexpr const char* kCatalogueLogFile = "res/file_error.txt";

class FindDev {
 public:
  FindDev(ProgramFolder folder, std::string archivePassword, HidBackend& hid,
          ZipExtractionLimits limits = {});
  virtual ~FindDev() = default;  // closes no HID handle

  // Unpacks the archive and reads the catalogue into Records; failures go to the log
  // (res/file_error.txt, only when it exists) and the debug output. Then opens every record it
  // can. Called once at start, on the UI thread.
  void LoadDeviceCatalog();

  // Looks for the record's device among the first 100 HID collections: ids in Vid and Pid, the
  // product string one of DevName (unless DevCmpStr is not 1); opens its read collection (usage
  // page 0xFF00, usage 1) and its write collection (0xFF01, 1). 1 when both are open. A record
  // without a device folder is never opened.
  int OpenCatalogDevice(size_t index);
  // A device notice (WM_DEVICECHANGE): 1 when a record was opened or closed. An arrival that
  // opens nothing is handled as a removal.
  int OnDeviceChange(unsigned code, const HidDeviceNotice& notice);
  int OnDeviceArrival(const HidDeviceNotice& notice);
  // Closes the first open record with the notice's ids (and product names) whose device is no
  // longer listed by the enumeration.
  int OnDeviceRemoval(const HidDeviceNotice& notice);

  // Called with the record index after IsOpen went to 0 and before the record's handles close:
  // the owner of the input threads stops and joins the record's thread here.
  std::function<void(size_t)> BeforeRecordCloses;

  // The lines the last load wrote to the log file.
  const std::vector<std::string>& CatalogueLogLines() const { return logLines_; }

  std::vector<DeviceRecord> Records;  // filled once at start; never grows or shrinks afterwards
  std::vector<std::string> TypeNames{"Mouse", "Keyboard", "Pad", "Headphone"};
  int LastChangeRemoved = 0;  // 1 after a device notice closed a record, 0 after one opened one
  std::array<uint8_t, 256> FeatureBuffer{};  // feature report 7 of devices other than mice

 private:
  void ExtractAndRead(class CatalogueLog& log);
  void DropUnsafeFolders(class CatalogueLog& log);
  void CloseRecord(size_t index);

  HidBackend& hid_;
  ProgramFolder folder_;
  std::string password_;
  ZipExtractionLimits limits_;
  std::vector<std::string> logLines_;
};

}  // namespace mousecfg
