// A pattern's row: "RR | cell | cell | cell | cell", each cell
// "NOTE INSTRUMENT EFFECT" as in "C-2 03 A04"; "---", ".." and "..." leave
// a part empty.
#pragma once

#include "tools/module/score.h"
#include "tools/module/score_line.h"

namespace score {

struct NumberedRow {
    int number = 0;
    Row row{};
};

// Whether the line starts with a row number.
bool IsRowLine(const Line& line);

NumberedRow ReadRow(const Line& line);

}  // namespace score
