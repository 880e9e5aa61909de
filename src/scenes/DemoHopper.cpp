/*
 * Moves one object from two sides: Update drifts x on every frame, while an endless coroutine
 * lifts and lowers y.
 */
#include "scenes/DemoHopper.h"

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void DemoHopper::Start() { StartCoroutine(HopForever()); }

void DemoHopper::Update() {
  engine::Vec3 position = transform().position();
  position.x += drift * engine::Time::deltaTime();
  transform().SetPosition(position);
}

engine::Routine DemoHopper::HopForever() {
  while (true) {
    co_await engine::WaitForSeconds{hopInterval};
    // The next interval starts only when the hop has landed, so the default beat is 0.5 + 0.2 =
    // 0.7 seconds.
    co_await Hop();
  }
}

engine::Routine DemoHopper::Hop() {
  engine::Vec3 position = transform().position();
  transform().SetPosition({position.x, position.y + hopHeight, position.z});
  co_await engine::WaitForSeconds{kHangTime};
  // The position is read again because Update has drifted x meanwhile, by about 0.4 * 0.2 = 0.08.
  // Reusing the old value would pull the block back.
  position = transform().position();
  transform().SetPosition({position.x, position.y - hopHeight, position.z});
  ++hops;
  engine::Log::Debugf("{} hopped ({} so far)", gameObject()->name(), hops);
}

void DemoHopper::Inspect(engine::Inspector& inspector) {
  Component::Inspect(inspector);
  inspector.Field("hopInterval", hopInterval);
  inspector.Field("hopHeight", hopHeight);
  inspector.Field("drift", drift);
  inspector.Field("hops", hops);
}
