#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ops/outcome.h"
#include "params/image_layout.h"

namespace zrk::state {
class State;
}

namespace zrk::ops {

// Reads the in-use map and shows the fields this unit has. When a
// transaction gets no answer the window is left exactly as it was.
ops::Outcome<> IdentificarZRK(state::State& state);
// Reads every in-use address and decodes the image into the fields; a failed
// transaction decodes nothing.
ops::Outcome<> LeerZRK(state::State& state);
// What a read does once the cells are in: decodes the rows into the fields
// (the sensor type first) and binds the form to the unit, with its in-use
// map as identification left it. A cell the form cannot show (a motor type
// beyond the list, a rotation-failure state above 2) changes nothing: BadData.
ops::Outcome<> takeRead(state::State& state, const params::ParameterImage& cells, const std::vector<int>& rows,
                        bool fullRead);
// Identifies nothing: reads only the cells of the given field rows (and of
// the sensor type and the identifier number), decodes them and binds the
// form to the unit for those fields alone.
ops::Outcome<> readFields(state::State& state, const std::vector<int>& rows);
// A parameter file opened with no unit bound: shows every field the file
// carries (the factory rows too) and the flash-pattern table's tab, makes the
// fields read-only and names the file in the caption. A read that binds the
// form to a unit ends it: the unit's map, editable fields, the caption as it was.
void showFileWithoutUnit(state::State& state, const std::string& fileName);

// The Read button: identify, then read.
ops::Outcome<> readUnit(state::State& state);

}  // namespace zrk::ops
