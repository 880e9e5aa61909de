#pragma once

#include <string>
#include <string_view>

namespace backend {

// The key under which a client's connections and sign-ins are counted: an IPv4 address as
// it is (IPv4-mapped IPv6 included), an IPv6 address by its /64 network, since one
// subscriber usually holds a whole /64. Text that is no address is its own key.
std::string ClientAddressKey(std::string_view address);

// The peer of a connected socket as text, empty when it cannot be told.
std::string PeerAddress(int socket);

}  // namespace backend
