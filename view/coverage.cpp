#include "view/coverage.h"

#include <math.h>

#include <algorithm>

bool CoveredDrawingSkipped = true;
int64_t CoveredItemsLeftOut = 0;

namespace {

// Half the side of the square round a pixel's centre that must lie inside
// a polygon before the pixel counts as painted by it. Every fill rule
// samples a pixel somewhere in its own square (half a pixel round its
// centre) and fills it when the sample lies inside; this square leaves
// half a pixel more.
constexpr double SURE_HALF_SIDE = 1.0;
// Keeps a reach far outside the window within int.
constexpr double REACH_LIMIT = 1 << 30;

// floor and ceil for values well within int, without a call.
inline int floorToInt(double v)
{
    const int i = static_cast<int>(v);
    return i - (v < i);
}

inline int ceilToInt(double v)
{
    const int i = static_cast<int>(v);
    return i + (v > i);
}

uint64_t bitsFrom(int first, int last)
{
    const uint64_t upper = last >= 63 ? ~0ULL : (2ULL << last) - 1;
    return upper & (~0ULL << first);
}

}  // namespace

CoverMask::CoverMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), words_((width_ + 63) / 64),
      bits_(size_t(words_) * size_t(height_), 0), runFrom_(size_t(height_), 1), runTo_(size_t(height_), 0)
{
}

void CoverMask::coverRow(int y, int left, int right)
{
    uint64_t* row = &bits_[size_t(y) * size_t(words_)];
    const int firstWord = left >> 6, lastWord = right >> 6;
    for (int w = firstWord; w <= lastWord; ++w)
        row[w] |= bitsFrom(w == firstWord ? left & 63 : 0, w == lastWord ? right & 63 : 63);
}

void CoverMask::CoverRect(int left, int top, int right, int bottom)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_ - 1);
    bottom = std::min(bottom, height_ - 1);
    if (left > right)
        return;
    for (int y = top; y <= bottom; ++y)
        coverRow(y, left, right);
}

void CoverMask::CoverConvexPolygon(const POINT* corners, int count)
{
    // The corners without repeats, the last joining the first.
    constexpr int MOST = 16;
    if (count > MOST)
        return;
    POINT p[MOST];
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (n == 0 || corners[i].x != p[n - 1].x || corners[i].y != p[n - 1].y)
            p[n++] = corners[i];
    while (n > 1 && p[n - 1].x == p[0].x && p[n - 1].y == p[0].y)
        --n;
    if (n < 3)
        return;

    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % n];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    if (area == 0.0)
        return;
    const double turn = area > 0.0 ? 1.0 : -1.0;

    // Each edge as a x + b y + c > 0 inside; convex when no corner lies
    // outside any edge (which also turns away a star, whose edges' common
    // inside a fill rule may leave empty).
    double ea[MOST], eb[MOST], ec[MOST];
    double top = p[0].y, bottom = p[0].y;
    for (int i = 0; i < n; ++i) {
        const POINT& from = p[i];
        const POINT& to = p[(i + 1) % n];
        ea[i] = -turn * (double(to.y) - from.y);
        eb[i] = turn * (double(to.x) - from.x);
        ec[i] = -ea[i] * from.x - eb[i] * from.y;
        for (int k = 0; k < n; ++k)
            if (ea[i] * p[k].x + eb[i] * p[k].y + ec[i] < 0.0)
                return;
        top = std::min(top, double(from.y));
        bottom = std::max(bottom, double(from.y));
    }

    // Per edge, the bound on a row's centres is linear in the row.
    double slope[MOST], base[MOST];
    int kind[MOST];  // 1: a lower bound, -1: an upper bound, 0: the whole row or none
    for (int i = 0; i < n; ++i) {
        const double margin = SURE_HALF_SIDE * (fabs(ea[i]) + fabs(eb[i]));
        // The centre (cx, cy) must give ea cx + eb cy + ec > margin.
        kind[i] = ea[i] > 0.0 ? 1 : ea[i] < 0.0 ? -1 : 0;
        if (kind[i]) {
            slope[i] = -eb[i] / ea[i];
            base[i] = (margin - ec[i]) / ea[i];
        } else {
            slope[i] = eb[i];
            base[i] = ec[i] - margin;
        }
    }
    const int firstRow = std::max(0, int(ceil(top)));
    const int lastRow = std::min(height_ - 1, int(floor(bottom)));
    for (int y = firstRow; y <= lastRow; ++y) {
        const double cy = y + 0.5;
        double lo = -REACH_LIMIT, hi = REACH_LIMIT;
        bool empty = false;
        for (int i = 0; i < n; ++i) {
            const double bound = base[i] + slope[i] * cy;
            if (kind[i] > 0)
                lo = std::max(lo, bound);
            else if (kind[i] < 0)
                hi = std::min(hi, bound);
            else
                empty = empty || !(bound > 0.0);
        }
        if (empty || lo >= hi)
            continue;
        lo = std::max(lo, -REACH_LIMIT);
        hi = std::min(hi, REACH_LIMIT);
        // x + 0.5 strictly between lo and hi.
        const int left = std::max(0, floorToInt(lo - 0.5) + 1);
        const int right = std::min(width_ - 1, ceilToInt(hi - 0.5) - 1);
        if (left <= right)
            coverRow(y, left, right);
    }
}

bool CoverMask::rowCovered(int y, int left, int right) const
{
    int32_t& from = runFrom_[size_t(y)];
    int32_t& to = runTo_[size_t(y)];
    if (left >= from && right <= to)
        return true;
    const uint64_t* row = &bits_[size_t(y) * size_t(words_)];
    const int firstWord = left >> 6, lastWord = right >> 6;
    for (int w = firstWord; w <= lastWord; ++w) {
        const uint64_t need = bitsFrom(w == firstWord ? left & 63 : 0, w == lastWord ? right & 63 : 63);
        if ((row[w] & need) != need)
            return false;
    }
    // Marks are never taken back: remember the whole run round it, so that
    // the next question about this row is two comparisons.
    int start = left;
    for (int w = firstWord;; --w) {
        const uint64_t gaps = ~row[w] & bitsFrom(0, w == firstWord ? left & 63 : 63);
        if (gaps) {
            start = w * 64 + 64 - __builtin_clzll(gaps);
            break;
        }
        if (w == 0) {
            start = 0;
            break;
        }
    }
    int end = right;
    for (int w = lastWord;; ++w) {
        const uint64_t gaps = ~row[w] & bitsFrom(w == lastWord ? right & 63 : 0, 63);
        if (gaps) {
            end = w * 64 + __builtin_ctzll(gaps) - 1;
            break;
        }
        if (w == words_ - 1) {
            end = width_ - 1;
            break;
        }
    }
    end = std::min(end, width_ - 1);
    if (end - start > to - from) {
        from = start;
        to = end;
    }
    return true;
}

bool CoverMask::Covers(int left, int top, int right, int bottom) const
{
    if (left < 0 || top < 0 || right >= width_ || bottom >= height_ || left > right || top > bottom)
        return false;
    if (!open_.empty()) {
        const size_t stride = size_t(width_) + 1;
        const uint32_t* s = open_.data();
        return s[(bottom + 1) * stride + right + 1] - s[top * stride + right + 1] - s[(bottom + 1) * stride + left] +
                   s[top * stride + left] ==
               0;
    }
    for (int y = top; y <= bottom; ++y)
        if (!rowCovered(y, left, right))
            return false;
    return true;
}

bool CoverMask::OpenBounds(const RECT& area, RECT* open) const
{
    const int left = int(area.left), right = int(area.right);
    const int firstWord = left >> 6, lastWord = right >> 6;
    bool any = false;
    for (int y = int(area.top); y <= int(area.bottom); ++y) {
        const uint64_t* row = &bits_[size_t(y) * size_t(words_)];
        for (int w = firstWord; w <= lastWord; ++w) {
            const uint64_t gaps =
                ~row[w] & bitsFrom(w == firstWord ? left & 63 : 0, w == lastWord ? right & 63 : 63);
            if (!gaps)
                continue;
            const int first = w * 64 + __builtin_ctzll(gaps), last = w * 64 + 63 - __builtin_clzll(gaps);
            if (!any) {
                *open = RECT{first, y, last, y};
                any = true;
            } else {
                open->left = std::min<LONG>(open->left, first);
                open->right = std::max<LONG>(open->right, last);
                open->bottom = y;
            }
        }
    }
    return any;
}

void CoverMask::Freeze()
{
    const size_t stride = size_t(width_) + 1;
    open_.assign(stride * (size_t(height_) + 1), 0);
    for (int y = 0; y < height_; ++y) {
        const uint64_t* row = &bits_[size_t(y) * size_t(words_)];
        uint32_t inRow = 0;
        for (int x = 0; x < width_; ++x) {
            inRow += !((row[x >> 6] >> (x & 63)) & 1);
            open_[(y + 1) * stride + x + 1] = open_[y * stride + x + 1] + inRow;
        }
    }
}

bool CornersReach(const POINT* corners, int count, RECT* reach)
{
    if (count < 1)
        return false;
    *reach = RECT{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int i = 1; i < count; ++i) {
        reach->left = std::min(reach->left, corners[i].x);
        reach->right = std::max(reach->right, corners[i].x);
        reach->top = std::min(reach->top, corners[i].y);
        reach->bottom = std::max(reach->bottom, corners[i].y);
    }
    // Neither the fill nor a line between two corners (nor the pixel a
    // cosmetic pen lights round a point of it) leaves the corners' box.
    return true;
}

bool OutlineReach(const WindowPos* outline, int count, RECT* reach)
{
    if (count < 1)
        return false;
    double left = outline[0].x, right = left, top = outline[0].y, bottom = top;
    for (int i = 0; i < count; ++i) {
        if (!isfinite(outline[i].x) || !isfinite(outline[i].y))
            return false;
        left = std::min(left, outline[i].x);
        right = std::max(right, outline[i].x);
        top = std::min(top, outline[i].y);
        bottom = std::max(bottom, outline[i].y);
    }
    // Integer corners come from truncating these (after a cut to the
    // window, which keeps them within the box), and neither fills nor lines
    // between them leave the box of the integer corners.
    auto bounded = [](double v) { return long(std::max(-REACH_LIMIT, std::min(REACH_LIMIT, v))); };
    reach->left = bounded(floor(left));
    reach->right = bounded(ceil(right));
    reach->top = bounded(floor(top));
    reach->bottom = bounded(ceil(bottom));
    return true;
}
