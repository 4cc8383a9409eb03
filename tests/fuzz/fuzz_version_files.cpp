// The update check's and the version window's outside input, one text handed to every reader: the
// three version files, the update service's reply, a response's header block with the digest values
// a download is checked against, and an address's download file name.
#include <string>

#include "app/update_check.h"
#include "fuzz_support.h"
#include "platform/fs/json_file.h"
#include "platform/net/content_digest.h"
#include "platform/net/http.h"
#include "platform/sys/file_name.h"
#include "ui/version/version_files.h"

namespace mousecfg {
namespace {

void CheckDigest(const AnnouncedSha256& announced) {
  if (announced.kind == AnnouncedSha256::Kind::kPresent)
    FUZZ_CHECK(announced.bytes.size() == kSha256Bytes);
  else
    FUZZ_CHECK(announced.bytes.empty());
}

// A string member read from the document is exactly the document's string.
void CheckStringMember(const std::optional<Json>& document, const char* section, const char* key,
                       const std::string& read) {
  if (read == "0") return;
  FUZZ_CHECK(document && document->is_object());
  const auto part = document->find(section);
  FUZZ_CHECK(part != document->end() && part->is_object());
  const auto value = part->find(key);
  FUZZ_CHECK(value != part->end() && value->is_string() && value->get<std::string>() == read);
}

}  // namespace
}  // namespace mousecfg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mousecfg;
  const std::string_view text = fuzz::AsText(data, size);

  if (const auto info = ReadVersionInfoText(text)) {
    const Json reread = Json::parse(text);
    FUZZ_CHECK(reread["product_name"] == info->productName && reread["version"] == info->version &&
               reread["update_url"] == info->updateUrl);
  }
  const std::optional<Json> document = ParseJsonText(text, "fuzz");
  VersionTexts versions;
  ReadLocalVersionText(text, versions);
  ReadServerVersionText(text, versions);
  CheckStringMember(document, "LocalVersion", "CurVersion", versions.currentVersion);
  CheckStringMember(document, "LocalVersion", "SeverCenterURL", versions.serverAddress);
  CheckStringMember(document, "SeverVersion", "MaxVersion", versions.newestVersion);
  // The address is read only after the version.
  if (versions.serverAddress != "0") FUZZ_CHECK(document->at("LocalVersion").at("CurVersion").is_string());

  UpdateReplySaysNewer(text);

  CheckDigest(Sha256OfReprDigest(text));
  CheckDigest(Sha256OfDigest(text));
  CheckDigest(Sha256OfReprDigest(HttpHeaderValue(text, "Repr-Digest")));
  CheckDigest(Sha256OfDigest(HttpHeaderValue(text, "Digest")));

  if (const auto name = DownloadFileName(text)) {
    FUZZ_CHECK(IsUsableFileName(*name));
    FUZZ_CHECK(name->find_first_of("?#/") == std::string::npos);
  }
  return 0;
}
