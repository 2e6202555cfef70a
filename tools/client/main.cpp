// kestrune-phone: the simulated mobile client (see phone.h).
#include <iostream>
#include <string>
#include <vector>

#include "net/socket_api.h"
#include "tools/client/phone.h"

int main(int argc, char** argv) {
  if (!kestrune::InitWinsock()) {
    std::cerr << "the socket library did not start\n";
    return 1;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kestrune::phone::RunPhone(args, std::cin, std::cout, std::cerr);
}
