// MouseConfig.json: any document is read; what the record then writes must read back to the same
// text, and the text written piece by piece must be the printed document.
#include "config/record/mouse_config_record.h"
#include "fuzz_support.h"
#include "platform/fs/file_sink.h"
#include "platform/fs/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const auto document = ParseJsonText(fuzz::AsText(data, size), "input");
  if (!document) return 0;
  MouseConfigRecord record;
  record.FromJson(*document);
  const std::string written = JsonFileText(record.ToJson());
  StringSink streamed;
  record.WriteJsonText(streamed);
  FUZZ_CHECK(streamed.text == written);

  MouseConfigRecord reread;
  const auto again = ParseJsonText(written, "written");
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(reread.FromJson(*again));
  FUZZ_CHECK(JsonFileText(reread.ToJson()) == written);
  return 0;
}
