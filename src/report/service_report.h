#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace zrk::state {
class State;
}

namespace zrk::report {

// The record of a service visit, as the engineer leaves it: which unit, what
// it holds, what was changed and how it was found. It is built from what the
// procedures left in the form and the write record, in the active set of
// texts, and written as HTML or PDF from the same document.

struct Table {
    std::vector<std::string> head;  // empty: no header row
    std::vector<std::vector<std::string>> rows;
};

// One piece of a section, in the order it is read.
struct Block {
    enum class Kind { Subheading, Paragraph, Table, Picture };
    Kind kind = Kind::Paragraph;
    std::string text;  // a subheading or paragraph; a picture's name
    Table table{};
    std::string svg{};  // a picture as a standalone SVG document
};

struct Section {
    std::string title;
    std::vector<Block> blocks;
};

struct Document {
    std::string language;  // "en", "es" or "fr"
    std::string title;
    Table heading;  // caption and value: the unit, the date, who and where
    std::vector<Section> sections;
    std::string version;  // the tool's
    std::string foot;     // the last line of a file: the tool and its version
    // The foot of a page: %1 the version, %2 the page, %3 the pages.
    std::string pageFoot;
};

// What the form does not hold: who made the visit, where, when.
struct Visit {
    std::string engineer;
    std::string site;
    std::time_t now = 0;
    // The write record's lines of this unit from this time on are its changes.
    std::time_t since = 0;
};

// The report of what `state` holds now: the identification and the
// parameters of the unit read last (only the rows the unit uses, page by
// page), its writes since `visit.since`, the lamps and measured values, the
// inputs and outputs when they were read, and the flash-pattern table with
// its sector diagram when it was read from the unit.
Document buildReport(state::State& state, const Visit& visit);

// Local midnight of the day `now` falls in.
std::time_t startOfDay(std::time_t now);

}  // namespace zrk::report
