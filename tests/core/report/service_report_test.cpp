// The service report: it says what the unit is and holds, and its changes
// are the very changes the write planned and the record kept.
#include "report/service_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "files/write_record.h"
#include "form/field_table.h"
#include "ops/change_plan.h"
#include "ops/parameter_memory.h"
#include "ops/parameter_write.h"
#include "ops/segment_transfer.h"
#include "report/report_html.h"
#include "report/report_writing.h"
#include "texts/text_ids.h"
#include "unit_rig.h"

namespace zrk::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const report::Section* sectionTitled(const report::Document& document, const std::string& start) {
    for (const auto& section : document.sections)
        if (section.title.rfind(start, 0) == 0) return &section;
    return nullptr;
}

Rows rowsOf(const report::Section& section) {
    Rows rows;
    for (const auto& block : section.blocks)
        if (block.kind == report::Block::Kind::Table)
            rows.insert(rows.end(), block.table.rows.begin(), block.table.rows.end());
    return rows;
}

std::vector<std::string> paragraphsOf(const report::Section& section) {
    std::vector<std::string> out;
    for (const auto& block : section.blocks)
        if (block.kind == report::Block::Kind::Paragraph) out.push_back(block.text);
    return out;
}

report::Visit visitNow() {
    const std::time_t now = std::time(nullptr);
    return {"Ana Pérez", "Pier <7> & \"B\"", now, report::startOfDay(now)};
}

std::filesystem::path dataFolder(UnitRig& rig) { return rig.started.machine.platform.info.dataFolder; }

// Change rows as (caption, before, after), in the record's order.
Rows changesOf(const report::Document& document) {
    const auto* section = sectionTitled(document, "Changes since");
    EXPECT_NE(section, nullptr);
    Rows out;
    if (section == nullptr) return out;
    for (const auto& row : rowsOf(*section)) out.push_back({row[1], row[2], row[3]});
    return out;
}

TEST(ServiceReport, NamesTheUnitEveryUsedFieldAndTheVisitsWrites) {
    UnitRig rig;
    auto& state = rig.program().state;
    ASSERT_EQ(ops::readUnit(state), ops::End::Done);
    // A list, a check box and a number.
    rig.frm().ComboTipoMotor.setListIndex(0);
    rig.frm().CheckBalizaEmergencia.setValue(rig.frm().CheckBalizaEmergencia.Value() == 1 ? 0 : 1);
    rig.frm().TPWMLed.setText("81");
    const auto planned = ops::changeLines(state, ops::planWrite(state), ops::ValueStyle::People);
    ASSERT_EQ(planned.size(), 3u);
    ASSERT_EQ(ops::writeUnit(state, {true, std::nullopt}), ops::End::Done) << rig.frm().status();
    // Lines the report leaves out: another unit's today, this unit's of an earlier day.
    const files::WriteRecord record(dataFolder(rig));
    const auto ours = record.read();
    ASSERT_EQ(ours.size(), 3u);
    files::WriteRecord::Line other = ours[0], earlier = ours[0];
    other.unit = "999";
    earlier.time = "2020-01-01T10:00:00+0000";
    record.append({other, earlier});
    ASSERT_EQ(report::interrogateForReport(state), ops::End::Done);

    const report::Document document = report::buildReport(state, visitNow());
    // The identification as the window shows it, and who and where.
    const Rows& heading = document.heading.rows;
    const auto has = [](const Rows& rows, const std::vector<std::string>& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has(heading, {rig.frm().captionOf(rig.frm().TNumeroID), rig.frm().TNumeroID.Text()}));
    EXPECT_TRUE(has(heading, {rig.frm().captionOf(rig.frm().TIdentificacion), rig.frm().TIdentificacion.Text()}));
    EXPECT_TRUE(has(heading, {"Site", "Pier <7> & \"B\""}));
    // Made in: only the factory view shows it, the report names it all the same.
    ASSERT_FALSE(rig.frm().TSemanaFabricacion.Visible());
    EXPECT_TRUE(has(heading, {rig.frm().captionOf(rig.frm().TSemanaFabricacion), rig.frm().TSemanaFabricacion.Text()}));

    // Every field the unit uses, with its caption and the value it holds, once.
    const auto* parameters = sectionTitled(document, "Parameters as read");
    ASSERT_NE(parameters, nullptr);
    const Rows rows = rowsOf(*parameters);
    int used = 0;
    for (const auto& field : form::fieldTable()) {
        const form::Control* control = rig.frm().controls().find(field.name);
        if (control == nullptr || control->parent() == &rig.frm().identGroup) continue;
        const std::string caption = rig.frm().captionOf(*control);
        const auto count = std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == caption; });
        EXPECT_EQ(count, control->Visible() ? 1 : 0) << field.name;
        used += control->Visible() ? 1 : 0;
    }
    EXPECT_EQ(static_cast<int>(rows.size()), used);
    EXPECT_TRUE(has(rows, {rig.frm().captionOf(rig.frm().TPWMLed), "81", "%"}));

    // The changes are the plan's, in words, each verified; nothing else.
    Rows expected;
    for (const auto& change : planned) expected.push_back({change.caption, change.unitValue, change.newValue});
    EXPECT_EQ(changesOf(document), expected);
    for (const auto& row : rowsOf(*sectionTitled(document, "Changes since"))) EXPECT_EQ(row[4], "verified");

    // Lamps and measured values were read for the report.
    const auto* status = sectionTitled(document, "Status at the time");
    ASSERT_NE(status, nullptr);
    const Rows lamps = rowsOf(*status);
    EXPECT_TRUE(has(lamps, {"ON", "on"}));
    for (const auto& row : lamps) EXPECT_NE(row[1], "not read") << row[0];

    // One file, nothing from outside, the operator's text escaped.
    const std::string html = report::reportHtml(document, report::HtmlFor::File);
    EXPECT_NE(html.find("Pier &lt;7&gt; &amp; &quot;B&quot;"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_NE(document.foot.find(document.version), std::string::npos);
    EXPECT_NE(html.find("<p class=\"foot\">" + document.foot + "</p>"), std::string::npos);
}

TEST(ServiceReport, WithoutAUnitReadItSaysSoInsteadOfShowingTheStartUpForm) {
    UnitRig rig;
    const report::Document document = report::buildReport(rig.program().state, visitNow());
    const std::string noUnit = rig.program().state.CargarTexto(texts::id::kReportNoUnit);
    for (const char* title : {"Parameters as read", "Changes since"}) {
        const auto* section = sectionTitled(document, title);
        ASSERT_NE(section, nullptr) << title;
        EXPECT_TRUE(rowsOf(*section).empty()) << title;
        EXPECT_EQ(paragraphsOf(*section), std::vector<std::string>{noUnit}) << title;
    }
    // Only the date, the engineer and the site.
    EXPECT_EQ(document.heading.rows.size(), 3u);
    EXPECT_TRUE(rowsOf(*sectionTitled(document, "Flash-pattern table")).empty());
}

TEST(ServiceReport, AnEditNotWrittenOrRefusedShowsWhatTheUnitHoldsAndIsNamed) {
    UnitRig rig;
    auto& state = rig.program().state;
    ASSERT_EQ(ops::readUnit(state), ops::End::Done);
    const std::string held = rig.frm().TPWMLed.Text(), lux = rig.frm().TLuxON.Text();
    rig.frm().TPWMLed.setText("17");
    // A text that is no number: the unit still holds its value, and a write would refuse it.
    rig.frm().TLuxON.setText("abc");
    const report::Document document = report::buildReport(state, visitNow());
    const auto* parameters = sectionTitled(document, "Parameters as read");
    const std::string pwm = rig.frm().captionOf(rig.frm().TPWMLed), light = rig.frm().captionOf(rig.frm().TLuxON);
    const Rows rows = rowsOf(*parameters);
    const auto has = [&](const std::vector<std::string>& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has({pwm, held, "%"}));
    EXPECT_TRUE(has({light, lux, "Lux"}));
    const auto notes = paragraphsOf(*parameters);
    EXPECT_NE(std::find(notes.begin(), notes.end(), pwm + ": " + held + " \u2192 17 %"), notes.end());
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [&](const std::string& note) {
                                return note.rfind(light + ": " + lux + " \u2192 abc Lux (", 0) == 0;
                            }),
              1);
    EXPECT_TRUE(changesOf(document).empty());
}

TEST(ServiceReport, TheTableReadFromTheUnitComesWithItsSectorDiagram) {
    UnitRig rig;
    auto& state = rig.program().state;
    ASSERT_EQ(ops::readUnit(state), ops::End::Done);
    ASSERT_EQ(ops::CLeerColores_Click(state), ops::End::Done);
    const report::Document document = report::buildReport(state, visitNow());
    const auto* table = sectionTitled(document, "Flash-pattern table");
    ASSERT_NE(table, nullptr);
    const Rows rows = rowsOf(*table);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], "1");
    const auto picture = std::find_if(table->blocks.begin(), table->blocks.end(),
                                      [](const auto& b) { return b.kind == report::Block::Kind::Picture; });
    ASSERT_NE(picture, table->blocks.end());
    EXPECT_NE(picture->svg.find("data-row=\"1\""), std::string::npos);
    // A file carries it inline; the pages take it as an image of that name.
    EXPECT_NE(report::reportHtml(document, report::HtmlFor::File).find("<svg"), std::string::npos);
    const std::string pages = report::reportHtml(document, report::HtmlFor::Pages);
    EXPECT_EQ(pages.find("<svg"), std::string::npos);
    EXPECT_NE(pages.find("<img src=\"" + picture->text + "\""), std::string::npos);
}

// Random edits of lists, check boxes and numbers: what the report lists as
// changed is what the plan confirmed before the write, field by field.
TEST(ServiceReport, ItsChangesAreThePlansOverRandomEdits) {
    UnitRig rig;
    auto& state = rig.program().state;
    auto& frm = rig.frm();
    std::mt19937 random(2812);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    int compared = 0;
    for (int trial = 0; trial < 12; ++trial) {
        ASSERT_EQ(ops::readUnit(state), ops::End::Done);
        std::vector<form::Control*> shown;
        for (const auto& field : form::fieldTable())
            if (auto* control = frm.controls().find(field.name);
                control != nullptr && control->Visible() && control->Enabled() && control->parent() != &frm.identGroup)
                shown.push_back(control);
        for (int edit = 0; edit < 1 + pick(3); ++edit) {
            form::Control* control = shown[static_cast<std::size_t>(pick(static_cast<int>(shown.size())))];
            if (auto* list = dynamic_cast<form::ComboBox*>(control)) list->setListIndex(pick(list->ListCount()));
            if (auto* check = dynamic_cast<form::CheckBox*>(control)) check->setValue(pick(2));
            if (auto* box = dynamic_cast<form::TextBox*>(control)) {
                // Digits the field held, one changed: mostly in range, sometimes refused.
                std::string text = box->Text();
                const auto digit = text.find_first_of("0123456789");
                if (digit != std::string::npos) text[digit] = static_cast<char>('0' + pick(10));
                box->setText(text);
            }
        }
        const ops::ChangePlan plan = ops::planWrite(state);
        if (plan.refused() != nullptr) continue;
        Rows expected;
        for (const auto& change : ops::changeLines(state, plan, ops::ValueStyle::People))
            expected.push_back({change.caption, change.unitValue, change.newValue});
        std::filesystem::remove(dataFolder(rig) / "writes.log");
        const auto written = ops::writeUnit(state, {true, std::nullopt});
        if (expected.empty()) continue;
        ASSERT_EQ(written, ops::End::Done) << frm.status();
        EXPECT_EQ(changesOf(report::buildReport(state, visitNow())), expected) << "trial " << trial;
        ++compared;
    }
    // Most trials make a change that can be written: the property was tried.
    EXPECT_GE(compared, 6);
}

TEST(ServiceReport, AReportThatCannotBeWrittenLeavesTheFileAsItWas) {
    UnitRig rig;
    auto& state = rig.program().state;
    const auto folder = rig.started.machine.folder.path();
    rig.started.machine.folder.write("kept.pdf", "an older report");
    // No PDF writer on this platform; an extension that is no report; no such folder.
    const auto pdf = report::writeReport(state, folder / "kept.pdf", visitNow(), platform::DocumentPrinter::Paper::A4);
    EXPECT_EQ(pdf, ops::End::BadData);
    EXPECT_NE(pdf.message.find("kept.pdf"), std::string::npos) << pdf.message;
    EXPECT_EQ(rig.started.machine.folder.read("kept.pdf"), "an older report");
    const auto text =
        report::writeReport(state, folder / "visit.txt", visitNow(), platform::DocumentPrinter::Paper::A4);
    EXPECT_EQ(text, ops::End::BadData);
    EXPECT_NE(text.message.find(".txt"), std::string::npos) << text.message;
    const auto missing =
        report::writeReport(state, folder / "no" / "visit.html", visitNow(), platform::DocumentPrinter::Paper::A4);
    EXPECT_EQ(missing, ops::End::BadData);
    EXPECT_FALSE(std::filesystem::exists(folder / "visit.txt"));
    // HTML needs no printer.
    EXPECT_EQ(report::writeReport(state, folder / "visit.HTML", visitNow(), platform::DocumentPrinter::Paper::A4),
              ops::End::Done);
    EXPECT_EQ(rig.started.machine.folder.read("visit.HTML").rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(ServiceReport, TheNamesAreAskedOnceAndKept) {
    UnitRig rig;
    auto& state = rig.program().state;
    auto& ui = rig.started.machine.ui;
    EXPECT_FALSE(report::signatureAskedOnce(state));  // cancelled: nothing kept
    ui.textAnswers = {{"Ana", "Pier 7"}};
    const auto asked = report::signatureAskedOnce(state);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->engineer, "Ana");
    EXPECT_EQ(report::signatureAskedOnce(state)->site, "Pier 7");
    EXPECT_EQ(ui.textQuestions.size(), 2u);
    EXPECT_EQ(ui.textQuestions[0], (std::vector<std::string>{"Engineer", "Site"}));
}

}  // namespace
}  // namespace zrk::test
