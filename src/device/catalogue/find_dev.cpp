#include "device/catalogue/find_dev.h"

#include "device/catalogue/catalogue_json.h"
#include "device/catalogue/catalogue_log.h"
#include "platform/debug/debug_output.h"

namespace mousecfg {
namespace {

// The log file keeps its coded lines; the developer reads what happened.
void Report(CatalogueLog& log, const std::string& line, const std::string& what) {
  log.Line(line);
  if (!what.empty()) DebugOutput("catalogue: " + what);
}

}  // namespace

FindDev::FindDev(ProgramFolder folder, std::string archivePassword, HidBackend& hid,
                 ZipExtractionLimits limits)
    : hid_(hid), folder_(std::move(folder)), password_(std::move(archivePassword)), limits_(limits) {}

void FindDev::LoadDeviceCatalog() {
  CatalogueLog log(folder_.Resolve(kCatalogueLogFile));
  ExtractAndRead(log);
  DropUnsafeFolders(log);
  logLines_ = log.Written();
  for (size_t i = 0; i < Records.size(); ++i) Records[i].IsOpen = OpenCatalogDevice(i);
}

void FindDev::ExtractAndRead(CatalogueLog& log) {
  ZipReader archive(limits_);
  uint64_t count = 0;
  int rc = archive.Open(folder_.Resolve(kCatalogueArchive));
  if (rc == 0) rc = archive.ItemCount(count);
  if (rc != 0) {
    Report(log, "[1] ERROR:" + std::to_string(rc),
           "the archive cannot be opened (" + std::to_string(rc) + ")");
    return;
  }
  const fs::path extractTo = folder_.Resolve(kCatalogueFolder);
  for (uint64_t i = 0; i < count; ++i) {
    const ZipItemResult item = archive.ExtractItem(i, extractTo, password_);
    Report(log, "[2.1]ERROR:GetLastError:" + std::to_string(item.systemError),
           item.systemError == 0 ? ""
                                 : "extracting an item met system error " + std::to_string(item.systemError));
    if (item.code != 0) {
      Report(log, "[2.2] ERROR:zrt:" + std::to_string(item.code),
             "item \"" + item.name + "\" not extracted (" + std::to_string(item.code) + ")");
      continue;
    }
    const auto text = ReadWholeFile(folder_.Resolve(kCatalogueFile));
    if (!text) {
      Report(log, "[3] ERROR", "the extracted device list cannot be read");
      continue;
    }
    const CatalogueReadResult read = ReadCatalogueJson(*text, Records, TypeNames);
    if (!read.error.empty()) DebugOutput(read.error);
  }
}

// A device folder names one folder under res/MouseVanta/; anything else would lead the device
// page outside the tree. The record keeps its place, since indexes carry meaning.
void FindDev::DropUnsafeFolders(CatalogueLog& log) {
  for (size_t i = 0; i < Records.size(); ++i) {
    DeviceRecord& record = Records[i];
    if (record.DevFolder.empty() || IsPlainFolderName(record.DevFolder)) continue;
    Report(log, "[4] ERROR:DevFolder:" + std::to_string(i),
           "record " + std::to_string(i) + " names a folder outside the device folders; it gets no page");
    record.DevFolder.clear();
  }
}

}  // namespace mousecfg
