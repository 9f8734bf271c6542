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

namespace {

// How far (stored units) the drawing of an element may follow from another element: an
// opening's rain-shutter pocket looks along the walls as far as kPocketReach beyond its ends,
// and a stretch of a wall shorter than 20 units beside an element lying on it is not drawn.
constexpr int kFollowsWithin = kPocketReach + 3 + 20 + 10;

// What the plan's view of the floor is drawn from, and the picture it was drawn on.
static_assert(std::is_trivially_copyable_v<Integer>);

struct PlanPicture {
    const QImageCanvas* picture = nullptr;
    uint64_t drawings = 0;
    int width = 0, height = 0;
    std::array<double, 4> scale{};
    std::array<double, 9> values{};
    std::vector<std::vector<Integer>> tables;
};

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
    const auto* kept = static_cast<const PlanPicture*>(drawingWindowState(app).planPicture.get());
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
    auto& kept = drawingWindowState(app).planPicture;
    if (!kept) kept = std::make_shared<PlanPicture>();
    auto& p = *static_cast<PlanPicture*>(kept.get());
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
    before_ = measure();
}

QRect PlanElemChange::measure() const {
    AppState& s = app_.s;
    const std::shared_ptr<const DrawnWalls> walls = sharedWallsAsDrawn(s, s.CurFloor);
    const Integer kept = s.PickPhase;
    picture_->startMeasuring();
    for (int i : near_) {
        s.PickPhase = i;
        PlanElemDraw(app_, *walls);
    }
    s.PickPhase = kept;
    return picture_->stopMeasuring();
}

void PlanElemChange::redraw() {
    if (!picture_) {
        PlanRedraw(app_);
        return;
    }
    // What the change stored is measured with the elements near it.
    const int last = app_.s.PlanElemNext(1, app_.s.CurFloor) - 1;
    for (int i = lastBefore_ + 1; i <= last; ++i) near_.push_back(i);
    QRect part = before_ | measure();
    // The figures that follow the pointer come off as they went on; the redraw forgets them.
    erasePointerFigures(app_);
    // A fill that reached out of the part is drawn again in a part that holds its outline.
    for (int tries = 0; tries < 4; ++tries) {
        picture_->drawOnly(part);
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

}  // namespace brak
