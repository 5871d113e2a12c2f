#pragma once
// The picture of the music and sound switches: image_1 while the setting is on, image_2 while
// it is off ("yes" saved under "Music" or "Sound"). The menu asks for the new picture right
// after it has saved the switch.
#include <memory>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class sprite_switch : public Behaviour {
 public:
  std::shared_ptr<const Sprite> image_1;
  std::shared_ptr<const Sprite> image_2;
  Ref<Image> image_com;
  ObjectRef spriteRenderer;  // kept for older scenes; nothing reads it

  void Start() override;
  void sprite_swap();
  void sprite_swap2();

  static void Register(Ops<sprite_switch>& ops);

 private:
  void ShowOffWhen(const char* key);
};

}  // namespace ws
