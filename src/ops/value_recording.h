#pragma once

#include "history/history_csv.h"
#include "history/value_history.h"
#include "ops/status_interrogation.h"

namespace zrk::state {
class State;
}

namespace zrk::ops {

// The columns an interrogation asks for, as the tick boxes and the
// changer-type list stand now, each without a value yet: what a poll that
// fails altogether leaves as a gap.
history::Sample askedByInterrogation(const state::State& state, double seconds);
// What an interrogation read, into a sample that asked for it.
void addStatus(const state::State& state, const StatusReading& reading, history::Sample& sample);
// The inputs and outputs as a refresh left their labels ("--": no answer);
// after a refresh that failed altogether, every one as no answer.
void addInstantValues(const state::State& state, bool refreshed, history::Sample& sample);

// The automatic mode's poll: one interrogation, kept in the history with its
// time, a gap where it got no answer.
void pollStatus(state::State& state);
// The automatic refresh's poll of the inputs and outputs, kept likewise.
void pollInstantValues(state::State& state);

// Each column's caption and unit as the window shows them, for a CSV header.
history::ColumnNames columnNames(const state::State& state);
// Each column's code name, which scripts use: the field or the lamp's lit
// picture, "input1", "output11".
history::ColumnNames columnKeys(const form::FrmMain& frm);

}  // namespace zrk::ops
