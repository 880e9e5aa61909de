#pragma once

#include <string>
#include <vector>

namespace backend_load {

// The instances behind one balancer share their users and documents: a token issued by
// one is accepted by every other, a document written through one is read back from every
// other, and the document store's security refusals hold on each. Returns one line per
// check that failed; none when all held.
std::vector<std::string> CheckAcrossInstances(const std::vector<std::string>& instanceUrls);

}  // namespace backend_load
