#include "tools/protocol-probe/probe_session.h"

#include <cctype>
#include <optional>
#include <sstream>

#include "config/description/profile_stamp.h"
#include "device/catalogue/catalogue_password.h"
#include "device/catalogue/find_dev.h"
#include "device/dispatch/request_dispatch.h"
#include "platform/text/hex.h"
#include "tools/protocol-probe/probe_parse.h"

namespace mousecfg {
namespace {

constexpr std::uint16_t kProbeVendorId = 0x1209;
constexpr std::uint16_t kProbeProductId = 0x0001;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

const char* EventName(WireEvent event) {
  switch (event) {
    case WireEvent::kSet:
      return "set";
    case WireEvent::kSetFail:
      return "setfail";
    case WireEvent::kGet:
      return "get";
    case WireEvent::kGetFail:
      return "getfail";
    case WireEvent::kBle:
      return "ble";
  }
  return "?";
}

}  // namespace

ProbeSession::ProbeSession(std::ostream& out) : out_(out) {
  clock_.SetAutoAdvance(true);
  SetProfileStampSeedSource([this] { return static_cast<std::uint32_t>(stampSource_()); });
  const std::string path = simHid_.AddMouse(mouse_, kProbeVendorId, kProbeProductId, "Sim Mouse");
  link_.UseRecordHandles(simHid_.Open(path, HidOpenMode::kRead), simHid_.Open(path, HidOpenMode::kWrite));
}

ProbeSession::~ProbeSession() { SetProfileStampSeedSource({}); }

void ProbeSession::Print(const WireExchange& exchange) {
  out_ << '@' << exchange.time.count() << ' ' << EventName(exchange.event) << ' ';
  if (exchange.event == WireEvent::kBle) {
    std::string text = exchange.text;
    if (!text.empty() && text.back() == ' ') text.pop_back();
    out_ << text << '\n';
  } else {
    out_ << FormatHexBytes(exchange.report) << '\n';
  }
}

bool ProbeSession::RunLine(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty() || words[0][0] == '#') return true;
  if (Run(words)) return true;
  out_ << "error: " << line << '\n';
  return false;
}

bool ProbeSession::Run(const std::vector<std::string>& words) {
  const std::string& command = words[0];
  const std::size_t args = words.size() - 1;
  DeviceRequestBlock& request = link_.DeviceRequest;

  if ((command == "kind" || command == "sub" || command == "part") && args == 1) {
    const auto value = ParseByteNumber(words[1]);
    if (!value) return false;
    (command == "kind"  ? request.Kind
     : command == "sub" ? request.SubKind
                        : request.LightingReadPart) = *value;
    return true;
  }
  if (command == "data" && args >= 2) {
    const auto offset = ParseNumber(words[1]);
    if (!offset || *offset + (args - 1) > request.Data.size()) return false;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 2; i < words.size(); ++i) {
      const auto byte = ParseHexByte(words[i]);
      if (!byte) return false;
      bytes.push_back(*byte);
    }
    std::copy(bytes.begin(), bytes.end(), request.Data.begin() + *offset);
    return true;
  }
  if (command == "dump" && args == 2) {
    const auto offset = ParseNumber(words[1]);
    const auto length = ParseNumber(words[2]);
    if (!offset || !length || *offset + std::uint64_t{*length} > request.Data.size()) return false;
    out_ << "data " << *offset << ':';
    for (std::uint32_t i = 0; i < *length; ++i) {
      out_ << ' ' << FormatHexBytes(std::span<const std::uint8_t>(&request.Data[*offset + i], 1));
    }
    out_ << '\n';
    return true;
  }
  if (command == "clear" && args == 0) {
    request = {};
    return true;
  }
  if ((command == "write" || command == "read") && args == 0) {
    const int result = command == "write" ? ExecuteWriteRequest(link_) : ExecuteReadRequest(link_);
    out_ << "result " << result << '\n';
    return true;
  }
  if (command == "ble" && args == 1 && (words[1] == "0" || words[1] == "1")) {
    link_.BleLinkActive = words[1] == "1" ? 1 : 0;
    return true;
  }
  if (command == "openflag" && args == 1) {
    const auto value = ParseNumber(words[1]);
    if (!value) return false;
    link_.DeviceOpenFlag = static_cast<int>(*value);
    return true;
  }
  if (command == "sim" && args == 2) return RunSim(words);
  if (command == "catalogue" && args == 1) {
    RunCatalogue(words[1]);
    return true;
  }
  return RunPage(words);
}

// Loads the catalogue of the program folder dir as the program does at start, then prints its
// records and the lines the load wrote to the catalogue log.
void ProbeSession::RunCatalogue(const std::string& dir) {
  FindDev catalogue(ProgramFolder(dir), CatalogueArchivePassword(), simHid_);
  catalogue.LoadDeviceCatalog();
  const auto ids = [](const std::vector<std::uint32_t>& list) {
    std::ostringstream text;
    for (std::size_t i = 0; i < list.size(); ++i) text << (i ? "," : "") << "0x" << std::hex << list[i];
    return text.str();
  };
  for (std::size_t i = 0; i < catalogue.Records.size(); ++i) {
    const DeviceRecord& r = catalogue.Records[i];
    out_ << "record " << i << " type=" << r.DevType << " usb=" << r.isUSB << " vid=" << ids(r.Vid)
         << " pid=" << ids(r.Pid) << " folder=" << r.DevFolder << " names=";
    for (std::size_t n = 0; n < r.DevName.size(); ++n) out_ << (n ? "|" : "") << r.DevName[n];
    out_ << '\n';
  }
  for (const std::string& line : catalogue.CatalogueLogLines()) out_ << line << '\n';
}

bool ProbeSession::RunSim(const std::vector<std::string>& words) {
  const auto count = ParseNumber(words[2]);
  if (!count) return false;
  const int n = static_cast<int>(*count);
  if (words[1] == "failset") {
    mouse_.FailNextSets(n);
  } else if (words[1] == "failget") {
    mouse_.FailNextGets(n);
  } else if (words[1] == "silent") {
    mouse_.SilenceNextReads(n);
  } else if (words[1] == "unplug") {
    mouse_.UnplugAfterSets(n);
  } else {
    return false;
  }
  return true;
}

}  // namespace mousecfg
