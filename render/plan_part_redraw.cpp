// The redraw of the part of the picture a change of plan elements may change, and what the
// picture showed after the last redraw of the whole floor.
#include "render/plan_part_redraw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/opening_accessory.h"
#include "core/qimage_canvas.h"
#include "core/view.h"
#include "core/wall_openings.h"
#include "render/element_draw.h"
#include "render/shapes.h"
#include "render/views.h"

namespace brak {

// What the plan's view of the floor is drawn from, and the picture it was drawn on.
static_assert(std::is_trivially_copyable_v<Integer>);

struct PlanPicture {
    const QImageCanvas* picture = nullptr;
    uint64_t drawings = 0;
    int width = 0, height = 0;
    std::array<double, 4> scale{};
    std::array<double, 9> values{};
    std::vector<std::vector<Integer>> tables;
    // What each plan element drew, by entry (none for an element that drew nothing): whole
    // when the last redraw of the whole floor summed it up and every change since kept it.
    std::vector<QRect> elemBoxes;
    bool boxesWhole = false, boxesSummed = false;
};

namespace {

// How far (stored units) the drawing of an element may follow from another element: an
// opening's rain-shutter pocket looks along the walls as far as kPocketReach beyond its ends,
// and a stretch of a wall shorter than 20 units beside an element lying on it is not drawn.
constexpr int kFollowsWithin = kPocketReach + 3 + 20 + 10;

PlanPicture* keptPicture(App& app) {
    return static_cast<PlanPicture*>(drawingWindowState(app).planPicture.get());
}

PlanPicture& keptPictureMade(App& app) {
    auto& kept = drawingWindowState(app).planPicture;
    if (!kept) kept = std::make_shared<PlanPicture>();
    return *static_cast<PlanPicture*>(kept.get());
}

template <class F>
void forEachTable(const AppState& s, F&& f) {
    for (const VbArray<Integer>* t : {&s.PlanElem, &s.PlanElemNext, &s.KigoElem, &s.KigoElemNext,
                                      &s.RoomElem, &s.RoomElemNext, &s.PlanSetting})
        f(t->raw());
}

// The items the views draw otherwise than the rest: the bitmap drawing, and the rooms view's
// names and numbers.
int itemDrawnAs(int item) {
    return item == kItemBitmapDrawing || item == 27 || item == 88 ? item : -1;
}

std::array<double, 9> valuesOf(const AppState& s) {
    return {double(s.CurFloor),
            double(s.EditMode),
            double(itemDrawnAs(s.InputItem)),
            double(s.ModuleMm),
            double(s.ViewScale),
            double(s.KigoGridCheck),
            double(s.KigoRoomColourCheck),
            double(s.HeyaRoomNumberOption),
            double(s.CgPanelMode)};
}

std::array<double, 4> scaleOf(const QImageCanvas& c) {
    const UserScale u = c.scale();
    return {u.left, u.top, u.width, u.height};
}

// Whether the picture shows the plan's redraw of the tables as they are, and nothing else but
// figures that follow the pointer.
bool showsThePlan(App& app, const QImageCanvas& c) {
    const PlanPicture* kept = keptPicture(app);
    if (!kept || kept->picture != &c || kept->drawings != c.drawings() ||
        kept->width != c.pixelWidth() || kept->height != c.pixelHeight() ||
        kept->scale != scaleOf(c) || kept->values != valuesOf(app.s))
        return false;
    size_t k = 0;
    bool same = true;
    forEachTable(app.s, [&](const std::vector<Integer>& t) {
        same = same && k < kept->tables.size() && kept->tables[k].size() == t.size() &&
               std::memcmp(kept->tables[k].data(), t.data(), t.size() * sizeof(Integer)) == 0;
        ++k;
    });
    return same;
}

PlanBox ordered(PlanBox b) {
    return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
}

bool within(const PlanBox& a, const PlanBox& b, int distance) {
    return a.x1 <= b.x2 + distance && b.x1 <= a.x2 + distance && a.y1 <= b.y2 + distance &&
           b.y1 <= a.y2 + distance;
}

}  // namespace

PlanBox planElemBox(const AppState& s, int floor, int i) {
    const int x1 = s.PlanElem(1, floor, i), y1 = s.PlanElem(2, floor, i);
    if (isColumnKind(planElemKind(s.PlanElem(5, floor, i)))) return {x1, y1, x1, y1};
    return ordered({x1, y1, s.PlanElem(3, floor, i), s.PlanElem(4, floor, i)});
}

void keepPlanPicture(App& app) {
    auto* c = dynamic_cast<const QImageCanvas*>(app.canvas);
    if (!c) return;
    PlanPicture& p = keptPictureMade(app);
    p.boxesWhole = p.boxesSummed;
    p.boxesSummed = false;
    p.picture = c;
    p.drawings = c->drawings();
    p.width = c->pixelWidth();
    p.height = c->pixelHeight();
    p.scale = scaleOf(*c);
    p.values = valuesOf(app.s);
    size_t k = 0;
    forEachTable(app.s, [&](const std::vector<Integer>& t) {
        if (k == p.tables.size()) p.tables.emplace_back();
        p.tables[k++] = t;
    });
}

PlanElemChange::PlanElemChange(App& app, std::vector<PlanBox> changing) : app_(app) {
    AppState& s = app.s;
    auto* c = dynamic_cast<QImageCanvas*>(app.canvas);
    if (changing.empty() || !c || s.EditMode != kModePlan || s.InputItem == kItemBitmapDrawing ||
        !showsThePlan(app, *c))
        return;
    picture_ = c;
    const int fl = s.CurFloor;
    lastBefore_ = s.PlanElemNext(1, fl) - 1;
    for (PlanBox& b : changing) b = ordered(b);
    for (int i = 1; i <= lastBefore_; ++i) {
        if (s.PlanElem(5, fl, i) == 0) continue;
        const PlanBox b = planElemBox(s, fl, i);
        if (std::any_of(changing.begin(), changing.end(),
                        [&](const PlanBox& k) { return within(b, k, kFollowsWithin); }))
            near_.push_back(i);
    }
    boxes_ = keptPicture(app)->boxesWhole;
    before_ = measure(nullptr);
}

QRect PlanElemChange::measure(std::vector<QRect>* each) const {
    AppState& s = app_.s;
    const std::shared_ptr<const DrawnWalls> walls = sharedWallsAsDrawn(s, s.CurFloor);
    const Integer kept = s.PickPhase;
    QRect all;
    picture_->startMeasuring();
    for (int i : near_) {
        s.PickPhase = i;
        PlanElemDraw(app_, *walls);
        const QRect r = picture_->takeMeasure();
        all |= r;
        if (each) each->push_back(r);
    }
    s.PickPhase = kept;
    picture_->stopMeasuring();
    return all;
}

void PlanElemChange::redraw() {
    if (!picture_) {
        PlanRedraw(app_);
        return;
    }
    // What the change stored is measured with the elements near it.
    const int last = app_.s.PlanElemNext(1, app_.s.CurFloor) - 1;
    for (int i = lastBefore_ + 1; i <= last; ++i) near_.push_back(i);
    std::vector<QRect> each;
    QRect part = before_ | measure(&each);
    // Every other element draws what it drew before.
    PlanPicture& kept = *keptPicture(app_);
    if (boxes_) {
        kept.elemBoxes.resize(size_t(last) + 1);
        for (size_t k = 0; k < near_.size(); ++k) kept.elemBoxes[size_t(near_[k])] = each[k];
    }
    // The figures that follow the pointer come off as they went on; the redraw forgets them.
    erasePointerFigures(app_);
    // A fill that reached out of the part is drawn again in a part that holds its outline.
    for (int tries = 0; tries < 4; ++tries) {
        picture_->drawOnly(part);
        kept.boxesSummed = boxes_;
        PlanRedraw(app_);
        const bool exact = picture_->exactInPart();
        const QRect wanted = picture_->wantedPart();
        picture_->drawWhole();
        if (exact) return;
        if (wanted.isNull() || part.contains(wanted)) break;
        part |= wanted;
    }
    PlanRedraw(app_);
}

PlanElemBoxes::PlanElemBoxes(App& app) {
    if (app.s.EditMode != kModePlan) return;
    picture_ = dynamic_cast<QImageCanvas*>(app.canvas);
    if (!picture_) return;
    kept_ = &keptPictureMade(app);
    if (picture_->partDrawn()) {
        // A part: the boxes are those of the floor as it is, or none are known.
        if (!kept_->boxesSummed) picture_ = nullptr;
        part_ = picture_ ? picture_->part() : QRect();
        return;
    }
    summing_ = true;
    boxes_.assign(size_t(app.s.PlanElemNext(1, app.s.CurFloor)), QRect());
    picture_->startMeasuring(true);
}

PlanElemBoxes::~PlanElemBoxes() {
    if (!summing_) return;
    picture_->stopMeasuring();
    kept_->elemBoxes = std::move(boxes_);
    kept_->boxesSummed = true;
}

bool PlanElemBoxes::leavesOut(int i) const {
    if (!picture_ || summing_) return false;
    const std::vector<QRect>& b = kept_->elemBoxes;
    return size_t(i) < b.size() && !b[size_t(i)].intersects(part_);
}

void PlanElemBoxes::drawn(int i) {
    if (summing_ && size_t(i) < boxes_.size()) boxes_[size_t(i)] = picture_->takeMeasure();
}

}  // namespace brak
