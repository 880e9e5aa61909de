#pragma once

#include <memory>

#include "engine/Component.h"

class Pool;

// Marks an object made by a pool, so that giving it back finds the right pool.
class PoolIdentify : public engine::Component {
  ENGINE_COMPONENT(PoolIdentify, engine::Component)

 public:
  // Shared so that an object outliving its pool's owner can still be given back safely.
  std::shared_ptr<Pool> pool;
};
