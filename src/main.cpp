#include <cstdio>

int main() {
  std::fputs("vesk " VESK_VERSION "\n", stdout);
  return 0;
}
