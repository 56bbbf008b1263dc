// Internet reachability read from the machine's network interfaces: an
// interface that is up, is not the loopback and has an address counts as a
// local-area connection. The desktop cannot tell a carrier connection apart.
#pragma once

#include <span>

#include "platform/os/os_services.h"

namespace eng {

struct InterfaceFacts {
  bool up = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

Reachability classifyInterfaces(std::span<const InterfaceFacts> interfaces);
// The machine's interfaces now; Unknown when they cannot be listed.
Reachability machineReachability();

}  // namespace eng
