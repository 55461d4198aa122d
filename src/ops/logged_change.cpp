#include "ops/logged_change.h"

#include <optional>

#include "files/write_record.h"
#include "ops/change_plan.h"
#include "ops/table_plan.h"
#include "params/image_layout.h"
#include "params/visibility.h"
#include "state/state.h"
#include "texts/text_ids.h"

namespace zrk::ops {
namespace {

// The parameter row a code name stands for.
std::optional<int> parameterRow(const std::string& field) {
    for (int row : params::rowAddresses())
        if (params::fieldAt(row) == field) return row;
    return std::nullopt;
}

bool smallNumber(const std::string& text) {
    return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::string loggedCaption(const state::State& state, const std::string& field) {
    if (const int row = ops::rowOfField(field); row > 0)
        return texts::fill(state.CargarTexto(texts::id::kTableRow), {std::to_string(row)});
    if (const auto row = parameterRow(field)) return params::fieldCaption(state.frm, *row);
    return field;
}

std::string outcomeText(const state::State& state, const std::string& outcome) {
    static constexpr int kTexts[] = {texts::id::kOutcomeVerified, texts::id::kOutcomeWrittenNotVerified,
                                     texts::id::kOutcomeUnknown, texts::id::kOutcomeFailed};
    return state.CargarTexto(kTexts[files::outcomeRank(outcome)]);
}

std::string loggedValue(const state::State& state, const std::string& field, const std::string& value) {
    const auto row = parameterRow(field);
    const form::Control* control = !row || !smallNumber(value) ? nullptr : state.frm.controls().find(field);
    if (control == nullptr) return value;
    if (const auto* list = dynamic_cast<const form::ComboBox*>(control)) {
        // A position the list does not have stays the number the unit holds.
        const int position = std::stoi(value);
        return position < list->ListCount() ? shownValue(state, *row, "list:" + value, ValueStyle::People) : value;
    }
    if (dynamic_cast<const form::CheckBox*>(control) != nullptr && std::stoi(value) <= 2)
        return shownValue(state, *row, "check:" + value, ValueStyle::People);
    return value;
}

}  // namespace zrk::ops
