#pragma once

#include <string>

namespace zrk::state {
class State;
}

namespace zrk::ops {

// The write record's lines as the engineer reads them: the record keeps code
// names, outcome words and numbers, so that undo can put cells back in any
// language; people read captions, their own words and list entries.

// A logged field by the caption the window shows beside it; a row of the
// flash-pattern table ("TablaPautas(3)") by its row.
std::string loggedCaption(const state::State& state, const std::string& field);
// A logged outcome word in the active set.
std::string outcomeText(const state::State& state, const std::string& outcome);
// A logged value as the window shows it: a list's position as its entry, a
// check box's state in words; anything else as it stands.
std::string loggedValue(const state::State& state, const std::string& field, const std::string& value);

}  // namespace zrk::ops
