/*
 * Runs a 3, 2, 1, GO countdown over a halted run and then sets it going again. OnPauseGame starts
 * the coroutine, which writes each count through ShowCount and hands over to ResumeRun once the
 * backdrop is gone.
 */
#include "run/PauseGame.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Inspector.h"
#include "engine/Text.h"
#include "run/Character.h"
#include "run/GameController.h"
#include "run/Spawner.h"

void PauseGame::OnPauseGame() { StartCoroutine(CountDown()); }

// Three counts and GO last one step each, so play resumes 4 seconds after the start.
engine::Routine PauseGame::CountDown() {
  if (bg) bg->SetActive(true);
  for (int count = 3; count >= 1; --count) {
    std::string text = "Game will return in \r\n<size=150>" + std::to_string(count) + "</size>";
    ShowCount(text.c_str());
    co_await engine::WaitForSecondsRealtime{kStepSeconds};
  }
  ShowCount("<size=150>GO</size>");
  co_await engine::WaitForSecondsRealtime{kStepSeconds};
  if (bg) bg->SetActive(false);
  ResumeRun();
}

void PauseGame::ShowCount(const char* text) {
  if (txtCount) txtCount->text = text;
}

// The started flag has to be set before SpawnBlock, which returns at once while it is false. A
// ballooned run with a character gets its rocket buff instead of a block.
void PauseGame::ResumeRun() {
  GameController* controller = GameController::Instance.get();
  if (!controller) return;
  controller->started = true;
  Character* character = controller->character.get();
  if (character) character->allowJump = true;
  if (controller->ballooned && character) {
    character->RocketBuff();
  } else if (controller->spawner) {
    controller->spawner->SpawnBlock(false);
  }
}

void PauseGame::Inspect(engine::Inspector& inspector) {
  Singleton<PauseGame>::Inspect(inspector);
  inspector.Field("showing", bg && bg->activeSelf());
  inspector.Field("txtCount", txtCount ? txtCount->text : std::string());
  inspector.Operation("OnPauseGame", [this] { OnPauseGame(); });
}
