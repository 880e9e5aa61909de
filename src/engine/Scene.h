#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects. The engine keeps the active scene and one
// persistent scene for objects that survive loads.
class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  std::vector<GameObject*> rootObjects() const;
  std::size_t rootCount() const { return roots_.size(); }

 private:
  friend class Engine;
  friend class GameObject;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load. Progress stops at 0.9 while activation is held back; once
// allowed, the scene switches at the start of the next frame and the load is done.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using ActiveSceneChanged = std::function<void(const std::string& previous, const std::string& next)>;

  static void RegisterBuilder(const std::string& name, Builder builder);
  static bool HasBuilder(const std::string& name);
  // Switches scenes at the start of the next frame. False (and an error line) when no
  // scene has that name.
  static bool LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static int AddActiveSceneChangedListener(ActiveSceneChanged listener);
  static void RemoveActiveSceneChangedListener(int listenerId);
};

}  // namespace engine
