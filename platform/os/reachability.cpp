/*
 * Reduces the system's interface list to three facts per entry and lets classifyInterfaces judge
 * them, which needs no real network. One fitting entry is enough, and an empty list means not
 * reachable.
 */
#include "platform/os/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <memory>
#include <vector>

namespace eng {

Reachability classifyInterfaces(std::span<const InterfaceFacts> interfaces) {
  for (const InterfaceFacts& i : interfaces) {
    if (i.up && !i.loopback && i.hasAddress) return Reachability::ViaLocalArea;
  }
  return Reachability::NotReachable;
}

Reachability machineReachability() {
  ifaddrs* raw = nullptr;
  if (getifaddrs(&raw) != 0) return Reachability::Unknown;
  // The list belongs to the caller of getifaddrs and is freed on leaving.
  std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(raw, &freeifaddrs);
  std::vector<InterfaceFacts> facts;
  for (const ifaddrs* a = list.get(); a != nullptr; a = a->ifa_next) {
    // An entry may carry no address at all, so the pointer is checked before its family is read.
    int family = a->ifa_addr != nullptr ? a->ifa_addr->sa_family : AF_UNSPEC;
    facts.push_back(
        {(a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6});
  }
  return classifyInterfaces(facts);
}

}  // namespace eng
