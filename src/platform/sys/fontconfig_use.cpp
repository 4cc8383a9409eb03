/*
 * A plain counter pairs each UseFontconfig with one ReleaseFontconfig; a release at zero is
 * ignored.
 */
#include "platform/sys/fontconfig_use.h"

#include <fontconfig/fontconfig.h>

namespace mousecfg {
namespace {

int users = 0;

}  // namespace

void UseFontconfig() {
  if (users++ == 0) FcInit();
}

void ReleaseFontconfig() {
  if (users > 0 && --users == 0) FcFini();
}

}  // namespace mousecfg
