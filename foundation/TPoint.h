#pragma once
// A point of two coordinates of one type, e.g. TPoint<int> for the polygon
// and way-point lists that particle descriptions carry.

namespace Engine {

template <class T>
struct TPoint {
    T mX = T();
    T mY = T();

    TPoint() = default;
    TPoint(T x, T y) : mX(x), mY(y) {}

    bool operator==(const TPoint& other) const { return mX == other.mX && mY == other.mY; }
    bool operator!=(const TPoint& other) const { return !(*this == other); }
};

}  // namespace Engine
