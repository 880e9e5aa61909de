// What starting a music track costs the frame that asks for it, on the dummy driver's real
// mixer: the run theme played from a fresh clip, as the first run start does, and a short
// cue for comparison. The counter rss_growth_kib is how much the process grew by keeping
// the started track.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(CAPY_GENERATED_ASSET_DIR) / "AudioClip";

long ResidentKib() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * 4;
}

void StartTrack(benchmark::State& state, const std::string& name, bool loop) {
  engine::Log::SetDebugEnabled(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!engine::Audio::Open()) {
    state.SkipWithError("no audio output");
    return;
  }
  engine::Engine engine;
  auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  engine.Step(1.0 / 60.0);
  long growth = 0;
  for (auto _ : state) {
    state.PauseTiming();
    source->Stop();
    source->clip.reset();
    engine::AudioClip::ClearCache();
    const long before = ResidentKib();
    state.ResumeTiming();
    source->clip = engine::AudioClip::FromFolder(kSounds, name);
    source->loop = loop;
    source->Play();
    benchmark::DoNotOptimize(source->isPlaying());
    state.PauseTiming();
    growth = ResidentKib() - before;
    state.ResumeTiming();
  }
  if (!source->isPlaying()) state.SkipWithError("the track did not start");
  state.counters["rss_growth_kib"] = static_cast<double>(growth);
  source->Stop();
  engine::AudioClip::ClearCache();
  engine::Audio::Close();
}

void BM_StartRunTheme(benchmark::State& state) { StartTrack(state, "CapySongNormal", true); }
void BM_StartButtonTap(benchmark::State& state) { StartTrack(state, "10_ButtonTap", false); }

BENCHMARK(BM_StartRunTheme)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartButtonTap)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
