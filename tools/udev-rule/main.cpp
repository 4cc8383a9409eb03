// udev-rule CATALOGUE [OUTPUT]
// Prints (or writes to OUTPUT) the udev rule lines that give the logged-in user access to the
// hidraw nodes of every device of a catalogue source (Ndevice.json): one line per distinct vendor
// and product id of its records, in the order they first appear, for example
//   SUBSYSTEM=="hidraw", KERNELS=="*:1209:0001.*", TAG+="uaccess"
// Exit status 0, or 1 when the catalogue cannot be read or the output cannot be written.
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/catalogue/catalogue_json.h"
#include "platform/fs/fs.h"

namespace {

constexpr std::uint32_t kMaxUsbId = 0xFFFF;

std::string RuleLine(std::uint32_t vendor, std::uint32_t product) {
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04X:%04X", vendor, product);
  return std::string("SUBSYSTEM==\"hidraw\", KERNELS==\"*:") + ids + ".*\", TAG+=\"uaccess\"\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: udev-rule CATALOGUE [OUTPUT]\n";
    return 1;
  }
  const auto text = mousecfg::ReadWholeFile(argv[1]);
  if (!text) {
    std::cerr << "udev-rule: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::vector<mousecfg::DeviceRecord> records;
  std::vector<std::string> typeNames;
  const mousecfg::CatalogueReadResult read = mousecfg::ReadCatalogueJson(*text, records, typeNames);
  if (!read.parsed || !read.error.empty()) {
    std::cerr << "udev-rule: " << argv[1] << ": " << read.error << '\n';
    return 1;
  }
  std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
  std::string rules;
  for (const mousecfg::DeviceRecord& record : records) {
    for (const std::uint32_t vendor : record.Vid) {
      for (const std::uint32_t product : record.Pid) {
        // An id beyond 16 bits names no USB device.
        if (vendor > kMaxUsbId || product > kMaxUsbId || !seen.insert({vendor, product}).second) continue;
        rules += RuleLine(vendor, product);
      }
    }
  }
  if (argc == 2) {
    std::cout << rules;
    return 0;
  }
  if (!mousecfg::AtomicWriteFile(argv[2], rules)) {
    std::cerr << "udev-rule: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
