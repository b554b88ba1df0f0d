#pragma once
// Makes the squirrel game's thorn groups on the shaft walls and keeps every thorn it made,
// so a change of colour reaches them all.
#include <memory>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ObstacleFactory {
public:
    // The one instance of the process, made on first use and kept to the end.
    static ObstacleFactory* getInstance();

    // `count` thorns on the left (side 0) or right (side 1) wall, 80 apart upwards from `y0`;
    // `lastY` becomes the y of the top one. Thorns whose outline is missing are left out.
    void GenerateObstacle(engine::Node* layer, int side, int count, float y0, float& lastY);
    // Tints every thorn with the current colour.
    void ChangeColor();
    // Takes every thorn off its parent and forgets it.
    void Clear();
    // Takes off and forgets the thorns lying wholly below `y` in their parent.
    void ClearBelow(float y);

    size_t size() const { return thorns_.size(); }

private:
    ObstacleFactory() = default;
    std::vector<std::shared_ptr<engine::Sprite>> thorns_;
};
