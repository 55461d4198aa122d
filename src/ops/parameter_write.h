#pragma once

#include <filesystem>
#include <optional>

#include "ops/outcome.h"

namespace zrk::state {
class State;
}

namespace zrk::ops {

struct ChangePlan;

// How a write goes beyond the window's Write button.
struct WriteOptions {
    // Only the fields whose cells differ from the unit's (zrkctl); the
    // window writes every in-use address.
    bool changedOnly = false;
    // The copy of the unit's parameters to save first, when already named
    // (the confirmation shows it); else one is named when the write starts.
    std::optional<std::filesystem::path> copy;
    // The plan the engineer confirmed; none: worked out when the write starts.
    const ChangePlan* plan = nullptr;
};

// Writes the change plan (the unchanged fields as the cells they were read
// with): refuses it whole when a field cannot be written, keeps the record,
// checks that the unit read is the one on the line, sends the frames, then
// reads them back.
ops::Outcome<> EscribirZRK(state::State& state, const WriteOptions& options = {});
// The copy a write of the bound unit would save first; nothing when the
// form holds no full read of a unit, or nothing would change.
std::optional<std::filesystem::path> copyBeforeWrite(state::State& state);

// The write as a button starts it: "Writing" in the status line, then EscribirZRK.
ops::Outcome<> writeUnit(state::State& state, const WriteOptions& options = {});
// The Write button: lists what would change and asks before anything is
// sent (unless the per-user store says Write/Confirm=false). With a file
// opened before any read, reads the unit first and keeps the file's values.
ops::Outcome<> confirmedWrite(state::State& state);

}  // namespace zrk::ops
