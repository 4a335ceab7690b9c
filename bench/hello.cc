// The least a C++ program does: the yardstick for velkaro-check --version.

#include <iostream>

int main() {
  std::cout << "hello, world\n";
  return 0;
}
