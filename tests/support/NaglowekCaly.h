#pragma once

class QHeaderView;

// Whether a header section has room to draw its caption (each line of it) whole.
bool naglowekCaly(const QHeaderView *naglowek, int sekcja);
