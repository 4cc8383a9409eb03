#pragma once
// A temporary program folder with a catalogue archive, and a simulated HID bus.
#include <gtest/gtest.h>

#include <memory>

#include "device/catalogue/find_dev.h"
#include "device/catalogue/zip_writer.h"
#include "platform/time/clock.h"
#include "sim/sim_hid_backend.h"
#include "temp_program_folder.h"

namespace mousecfg {

inline const std::string kPassword = "TestCataloguePass";

inline std::string Catalogue(const std::string& entries) { return R"({"NDevice": [)" + entries + "]}"; }

class CatalogueFixture : public ::testing::Test {
 protected:
  // A fixed salt, so an archive opened with a wrong password fails the same way every run.
  static constexpr ZipHeaderSalt kFixedSalt{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

  void WriteArchive(const std::vector<ZipWriterItem>& items, const std::string& password = kPassword) {
    ASSERT_TRUE(WriteEncryptedZip(tmp_ / kCatalogueArchive, items, password, kFixedSalt));
  }
  void WriteCatalogue(const std::string& entries) { WriteArchive({{"Ndevice.json", Catalogue(entries)}}); }
  void CreateLog() { tmp_.Write(kCatalogueLogFile, ""); }
  FindDev Load(ZipExtractionLimits limits = {}) {
    FindDev catalogue(tmp_.Folder(), kPassword, hid_, limits);
    catalogue.LoadDeviceCatalog();
    return catalogue;
  }
  std::unique_ptr<FindDev> LoadOwned() {
    auto catalogue = std::make_unique<FindDev>(tmp_.Folder(), kPassword, hid_);
    catalogue->LoadDeviceCatalog();
    return catalogue;
  }
  std::string LogFile() { return ReadWholeFile(tmp_ / kCatalogueLogFile).value_or("<missing>"); }

  TempProgramFolder tmp_;
  ManualClock clock_;
  SimHidBackend hid_;
};

}  // namespace mousecfg
