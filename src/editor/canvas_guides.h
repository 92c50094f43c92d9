#pragma once
// What the editor draws over the level: the screen's frame with the level's name, the grid when
// snapping, the bands where characters enter and leave, the path of each mover's first move, the
// box of each selected object, the box being dragged out to select and the cross where the next
// click places.

namespace quillbox {

class LevelEditorWindow;

void DrawCanvasGuides(const LevelEditorWindow& window);

}  // namespace quillbox
