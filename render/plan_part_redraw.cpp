// The redraw of the part of the picture a change of plan elements may change, and what the
// picture showed after the last redraw of the whole floor.
#include "render/plan_part_redraw.h"

#include <QMargins>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "core/opening_accessory.h"
#include "core/qimage_canvas.h"
#include "core/seen_picture.h"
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
    // While a redraw of the whole floor draws only where the window shows the picture: every
    // element is walked and what it draws summed up.
    bool walksAll = false;
    // While the rest is drawn: the picture is kept as the redraw left it.
    bool keepsAsIs = false;
    Integer inputItem = 0;  // the item the values were taken with
    // How far the part the last redraw drew where the picture was seen reached out of what was
    // seen (fills that went on beyond it), on a picture of the same size and scale; and whether
    // it could not be drawn so (a picture drawn over it).
    QMargins seenGrowth;
    bool seenFailed = false;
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

// The values of an element table up to the last entry below the next entry of any floor: the
// views read no entry past their floor's last, and the next entries are compared whole.
std::span<const Integer> usedEntries(const VbArray<Integer>& t, const VbArray<Integer>& next) {
    const std::vector<Integer>& raw = t.raw();
    if (t.rank() != 3) return raw;
    int to = 0;
    for (const Integer n : next.raw()) to = std::max<int>(to, n);
    const size_t perEntry =
        size_t(t.UBound(1) - t.LBound(1) + 1) * size_t(t.UBound(2) - t.LBound(2) + 1);
    const size_t entries = size_t(std::max(0, to - t.LBound(3)));
    return {raw.data(), std::min(raw.size(), entries * perEntry)};
}

template <class F>
void forEachTable(const AppState& s, F&& f) {
    f(usedEntries(s.PlanElem, s.PlanElemNext));
    f(usedEntries(s.KigoElem, s.KigoElemNext));
    f(usedEntries(s.RoomElem, s.RoomElemNext));
    for (const VbArray<Integer>* t :
         {&s.PlanElemNext, &s.KigoElemNext, &s.RoomElemNext, &s.PlanSetting})
        f(std::span<const Integer>(t->raw()));
}

// The items the views draw otherwise than the rest: the bitmap drawing, and the rooms view's
// names and numbers.
int itemDrawnAs(int item) {
    return item == kItemBitmapDrawing || item == 27 || item == 88 || item == 61 ? item : -1;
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

// The values of the state the picture was drawn with, given back to it; the item only where it
// draws otherwise.
void setValues(AppState& s, const std::array<double, 9>& v, Integer item) {
    auto put = [](auto& field, double value) {
        field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    };
    put(s.CurFloor, v[0]);
    put(s.EditMode, v[1]);
    if (itemDrawnAs(s.InputItem) != v[2]) s.InputItem = item;
    put(s.ModuleMm, v[3]);
    put(s.ViewScale, v[4]);
    put(s.KigoGridCheck, v[5]);
    put(s.KigoRoomColourCheck, v[6]);
    put(s.HeyaRoomNumberOption, v[7]);
    put(s.CgPanelMode, v[8]);
}

std::array<double, 4> scaleOf(const QImageCanvas& c) {
    const UserScale u = c.scale();
    return {u.left, u.top, u.width, u.height};
}

// Whether the last redraw kept was drawn on this picture, at its size and scale, from the tables
// and values as they are.
bool drawnFromTheState(App& app, const QImageCanvas& c) {
    const PlanPicture* kept = keptPicture(app);
    if (!kept || kept->picture != &c || kept->width != c.pixelWidth() ||
        kept->height != c.pixelHeight() || kept->scale != scaleOf(c) ||
        kept->values != valuesOf(app.s))
        return false;
    size_t k = 0;
    bool same = true;
    forEachTable(app.s, [&](std::span<const Integer> t) {
        same = same && k < kept->tables.size() && kept->tables[k].size() == t.size() &&
               std::memcmp(kept->tables[k].data(), t.data(), t.size() * sizeof(Integer)) == 0;
        ++k;
    });
    return same;
}

// Whether the picture shows the plan's redraw of the tables as they are, and nothing else but
// figures that follow the pointer.
bool showsThePlan(App& app, const QImageCanvas& c) {
    const PlanPicture* kept = keptPicture(app);
    return kept && kept->drawings == c.drawings() && drawnFromTheState(app, c);
}

PlanBox ordered(PlanBox b) {
    return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
}

bool within(const PlanBox& a, const PlanBox& b, int distance) {
    return a.x1 <= b.x2 + distance && b.x1 <= a.x2 + distance && a.y1 <= b.y2 + distance &&
           b.y1 <= a.y2 + distance;
}

PlanBox boxOfEntry(std::span<const Integer> v) {
    if (isColumnKind(planElemKind(v[4]))) return {v[0], v[1], v[0], v[1]};
    return ordered({v[0], v[1], v[2], v[3]});
}

}  // namespace

PlanBox planElemBox(const AppState& s, int floor, int i) {
    return boxOfEntry(s.PlanElem.entry(floor, i));
}

void keepPlanPicture(App& app) {
    auto* c = dynamic_cast<const QImageCanvas*>(app.canvas);
    if (!c) return;
    PlanPicture& p = keptPictureMade(app);
    if (p.keepsAsIs) return;
    p.boxesWhole = p.boxesSummed;
    p.boxesSummed = false;
    p.picture = c;
    p.drawings = c->drawings();
    p.width = c->pixelWidth();
    p.height = c->pixelHeight();
    p.scale = scaleOf(*c);
    p.values = valuesOf(app.s);
    p.inputItem = app.s.InputItem;
    size_t k = 0;
    forEachTable(app.s, [&](std::span<const Integer> t) {
        if (k == p.tables.size()) p.tables.emplace_back();
        // Copied as bytes (Integer is trivially copyable): assigned, a full floor's tables were
        // copied entry by entry.
        std::vector<Integer>& copy = p.tables[k++];
        copy.resize(t.size());
        if (!t.empty()) std::memcpy(copy.data(), t.data(), t.size_bytes());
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
    const auto table = s.PlanElem.entries(fl, 1, lastBefore_);
    for (int i = 1; i <= int(table.size()); ++i) {
        const auto v = table[size_t(i - 1)];
        if (v[4] == 0) continue;
        const PlanBox b = boxOfEntry(v);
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
    const QRect part = before_ | measure(&each);
    // Every other element draws what it drew before.
    PlanPicture& kept = *keptPicture(app_);
    if (boxes_) {
        kept.elemBoxes.resize(size_t(last) + 1);
        for (size_t k = 0; k < near_.size(); ++k) kept.elemBoxes[size_t(near_[k])] = each[k];
    }
    // The figures that follow the pointer come off as they went on; the redraw forgets them.
    erasePointerFigures(app_);
    if (!drawPlanPart(app_, *picture_, part, boxes_)) PlanRedraw(app_);
}

std::optional<QRect> drawPlanPart(App& app, QImageCanvas& c, QRect part, bool boxesKnown) {
    PlanPicture& kept = keptPictureMade(app);
    // A fill that reached out of the part is drawn again in a part that holds its outline.
    for (int tries = 0; tries < 4; ++tries) {
        c.drawOnly(part);
        kept.boxesSummed = boxesKnown;
        PlanRedraw(app);
        kept.boxesSummed = false;
        const bool exact = c.exactInPart();
        const QRect wanted = c.wantedPart();
        c.drawWhole();
        if (exact) return part;
        if (wanted.isNull() || part.contains(wanted)) break;
        // Fills that reach out of the part may go on in a row (rooms side by side): the part
        // grows as far as the picture's edges where they reached out.
        QRect grown = part | wanted;
        if (wanted.top() < part.top()) grown.setTop(0);
        if (wanted.left() < part.left()) grown.setLeft(0);
        if (wanted.bottom() > part.bottom()) grown.setBottom(c.pixelHeight() - 1);
        if (wanted.right() > part.right()) grown.setRight(c.pixelWidth() - 1);
        part = grown;
    }
    return std::nullopt;
}

namespace {

// A flag set for the length of a scope.
struct While {
    bool& flag;
    explicit While(bool& f) : flag(f) { flag = true; }
    ~While() { flag = false; }
};

// Draws `band` of the picture as the last redraw of the whole floor would have drawn it: with
// the values of the state it was drawn with, what the pointer and the editors keep of the state
// as it is now. The tables are those of now: what changed since without a redraw was drawn
// where it changed (a stored wall, an erased element), which is where the picture was drawn.
QRect drawPlanRest(App& app, SeenPicture& c, const QRect& band) {
    AppState& s = app.s;
    DrawingWindowState& w = drawingWindowState(app);
    PlanPicture& kept = keptPictureMade(app);
    struct Kept {
        App& app;
        AppState& s;
        DrawingWindowState& w;
        Canvas* canvas = app.canvas;
        std::array<double, 9> values = valuesOf(s);
        Integer item = s.InputItem, pickPhase = s.PickPhase, crossShown = s.CrossShown;
        std::string floorLabel = app.main.Label2_5;
        std::vector<PointerFigure> figures = w.figures;
        const Canvas* figuresCanvas = w.figuresCanvas;
        VbArray<Integer> roofSnaps = s.Roof.DrawElem, roofSnapsNext = s.Roof.DrawElemNext;
        ~Kept() {
            app.canvas = canvas;
            setValues(s, values, item);
            s.PickPhase = pickPhase;
            s.CrossShown = crossShown;
            app.main.Label2_5 = floorLabel;
            w.figures = figures;
            w.figuresCanvas = figuresCanvas;
            s.Roof.DrawElem = roofSnaps;
            s.Roof.DrawElemNext = roofSnapsNext;
        }
    } keptState{app, s, w};
    // The picture's drawing state is given back by the picture.
    app.canvas = &c;
    setValues(s, kept.values, kept.inputItem);
    c.setScale(UserScale{kept.scale[0], kept.scale[1], kept.scale[2], kept.scale[3]});
    const bool shows = showsThePlan(app, c);
    std::optional<QRect> drawn;
    {
        While keeping(kept.keepsAsIs);
        drawn = drawPlanPart(app, c, band, shows && kept.boxesWhole);
        if (!drawn) {
            PlanRedraw(app);
            drawn = QRect(0, 0, c.pixelWidth(), c.pixelHeight());
        }
    }
    // The picture shows the plan as it did.
    if (shows) kept.drawings = c.drawings();
    return *drawn;
}

}  // namespace

bool redrawWhereSeen(App& app) {
    auto* c = dynamic_cast<SeenPicture*>(app.canvas);
    DrawingWindowHost* host = drawingWindowState(app).host;
    if (!c || !host || c->partDrawn() || c->measuring() || c->drawingRest() ||
        keptPictureMade(app).walksAll)
        return false;
    const QRect whole(0, 0, c->pixelWidth(), c->pixelHeight());
    const QRect seen = host->seenPart(c) & whole;
    if (seen.isEmpty() || seen.contains(whole)) return false;
    // A redraw starts as far out of the seen part as the last one had to reach, where the
    // picture is as it was.
    PlanPicture& kept = keptPictureMade(app);
    const bool samePicture = kept.picture == c && kept.width == c->pixelWidth() &&
                             kept.height == c->pixelHeight() && kept.scale == scaleOf(*c);
    const QRect start = samePicture ? seen.marginsAdded(kept.seenGrowth) & whole : seen;
    // A floor that could not be drawn so is drawn whole again while it stays as it was.
    if (kept.seenFailed && drawnFromTheState(app, *c)) return false;
    std::optional<QRect> drawn;
    {
        While walking(kept.walksAll);
        drawn = drawPlanPart(app, *c, start, false);
    }
    kept.seenFailed = !drawn;
    if (!drawn) return false;
    kept.seenGrowth = QMargins(seen.left() - drawn->left(), seen.top() - drawn->top(),
                               drawn->right() - seen.right(), drawn->bottom() - seen.bottom());
    c->leaveUndrawn(*drawn, [&app, c](const QRect& band) { return drawPlanRest(app, *c, band); });
    return true;
}

PlanElemBoxes::PlanElemBoxes(App& app) {
    if (app.s.EditMode != kModePlan) return;
    picture_ = dynamic_cast<QImageCanvas*>(app.canvas);
    if (!picture_) return;
    kept_ = &keptPictureMade(app);
    if (picture_->partDrawn() && !kept_->walksAll) {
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
