#pragma once
// A row of a subject list (the practice subjects, the try-out subjects): the subject's icon
// overhanging the row's left edge, its name, and a number on the right, the rows one under
// the other and popping in one after another.
#include <cstddef>
#include <memory>
#include <string>

#include "content/QuestionBank.h"

namespace engine {
class Button;
}

namespace quiz {

// The inner height of a list of `rows` rows, at least `least`.
float subjectListHeight(size_t rows, float least);
// How long after the list appears its last row has grown in.
float subjectRowsGrownIn(size_t rows);

// Row `index` (tagged with it) of a list `innerHeight` tall, showing `number` in a label
// named `numberName`. A row that keeps its picture when disabled shows no change when off.
// Null when the row's picture is missing.
std::shared_ptr<engine::Button> subjectRow(const Subject& subject, int index, float innerHeight,
                                           const std::string& number,
                                           const std::string& numberName,
                                           bool samePictureWhenDisabled);

}  // namespace quiz
