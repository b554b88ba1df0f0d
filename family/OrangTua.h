#pragma once
// "Untuk Orang Tua", reached from the settings through the grown-up check: for every child,
// questions solved per subject with the last day played, the try-outs with their scores and
// certificate, and the time played on each of the last two weeks. "Ekspor" writes the same
// figures as a PDF report and a CSV into the documents folder, for one child or for all.
#include <memory>
#include <vector>

#include "app/Screen.h"
#include "family/FamilyReport.h"

namespace engine {
class Scene;
}

class OrangTua : public screen::ScreenLayer {
public:
    static constexpr const char* kTitle = "Untuk Orang Tua";
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void homeClick();
    // `child` is an index into the children shown; -1 exports them all.
    void eksporClick(int child);

private:
    std::shared_ptr<engine::Node> childBox(const family::ChildFigures& child, int index);

    screen::Header header_;
    std::vector<family::ChildFigures> children_;
    std::vector<engine::Node*> boxes_;
    bool exporting_ = false;  // a press while the files are written does nothing
};
