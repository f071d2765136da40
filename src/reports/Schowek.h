#pragma once

#include <QString>

namespace reports
{

class ModelRaportu;

// The table clipboard text of a grid: the title row first when the grid has one, then every
// row; every cell of every column as shown, each followed by a Tab; each line ended by CR LF.
QString tekstTabeli(const ModelRaportu &model);

// Replaces the clipboard's content with the grid's table text and confirms it.
void kopiujDoSchowka(const ModelRaportu &model);

} // namespace reports
