#pragma once
// Integer rectangle x, y, width, height: widget bounds, insets, hit and
// source rectangles.

struct IntRect {
    int x;
    int y;
    int width;
    int height;

    constexpr IntRect() : x(0), y(0), width(0), height(0) {}
    constexpr IntRect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}

    void SetEmpty() { x = y = width = height = 0; }
};
