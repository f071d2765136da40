#pragma once

#include "core/Schema.h"
#include "dictionaries/KwotaObca.h"

#include <QSqlDatabase>
#include <QString>

// How the check of a file from outside weighs its values: each column's kind as a letter, and a
// function of the engine that tells, in one pass over a table, which value of a row its column
// cannot hold or entry's rule refuses.
namespace maintenance
{

// The letter by which the type check below knows a column's kind; a text of limited length
// carries its limit after the letter. A number column that entry takes by a rule (an amount, a
// rate) has a letter of its own: its values must meet the rule as well. A 4-byte real column of a
// server (`serwer`) has its letter as a capital; an 8-byte one (Double) holds what a file holds.
QString rodzajTypu(core::ColumnType type, int size,
                   dictionaries::RegulaWartosci regula = dictionaries::RegulaWartosci::Brak,
                   bool serwer = false);

// The name of the engine's function: called with the kinds of the columns (rodzajTypu, one text
// for all) and their values, it gives 0 where all fit, else the position (from 1) of the first
// value its column cannot hold or, where there is none, minus that of the first entry's rule
// refuses.
extern const char kFunkcjaTypow[];

// Makes that function known to the connection of a program's database file; false elsewhere.
bool zarejestrujKontroleTypow(QSqlDatabase db);

// What a column holds, as the operator is told it.
QString opisTypu(core::ColumnType type, int size);

} // namespace maintenance
