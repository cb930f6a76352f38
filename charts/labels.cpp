#include "charts/labels.h"

namespace charts {

std::vector<QRectF> separate(std::vector<QRectF> boxes, qreal gap) {
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        // Each box before it can push it down once at most: once below a box, it stays below.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const QRectF near = boxes[j].adjusted(-gap, -gap, gap, gap);
                if (near.intersects(boxes[i])) {
                    boxes[i].moveTop(near.bottom());
                    moved = true;
                }
            }
        }
    }
    return boxes;
}

} // namespace charts
