#include <cstdio>

int main() {
  std::puts(
      "mousecfg: the device and configuration layers are being built; "
      "the program has no window yet.");
  return 0;
}
