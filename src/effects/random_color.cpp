/*
 * Draws a separate colour for each image found, so the images generally differ.
 */
#include "effects/random_color.h"

#include "effects/static_utils.h"
#include "engine/ui/image.h"

namespace quillbox {

void RandomColor::SetColor() {
  for (engine::Image* image : gameObject().GetComponentsInChildren<engine::Image>())
    image->SetColor(StaticUtils::RandomColor(255, 0));
}

}  // namespace quillbox
