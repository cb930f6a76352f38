#pragma once
// Labels on a chart moved apart where they would overlap, as the labels of lines that stand
// close together would:
//
//     std::vector<QRectF> boxes = ...;           // where each label would stand, in order
//     boxes = charts::separate(std::move(boxes));
//     for (i ...) label[i]->setPos(boxes[i].topLeft() + offset of the text in its box);
//
// A pure function of the boxes, so that it can be checked without a chart.

#include <QRectF>

#include <vector>

namespace charts {

// Each box where it stands, unless it overlaps a box before it, or comes within `gap` of one:
// then it moves down (towards larger y) until it clears every box before it by `gap`. The first
// box never moves, and no box moves sideways, so that each label stays beside what it labels.
std::vector<QRectF> separate(std::vector<QRectF> boxes, qreal gap = 4);

} // namespace charts
