// Builds a window's controls from its layout table (the rows of layout.h's
// vocabulary) in one loop, and hands back every control it made at its row's
// place. A window reaches the rows it wires up through entries fixed while
// compiling (EntryNamed): a name that is not in the table stops the build
// instead of failing when the window opens.
#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/layout.h"

namespace velistra {

// A row of a window's table, and the type of the control it makes.
template <typename Widget>
struct TableEntry {
    std::size_t Row;
};

// The entry of the row called `name` in `table`. Only ever evaluated while
// compiling: for a name that no row has it is no constant, and the build stops.
template <typename Widget, typename Row, std::size_t N>
consteval TableEntry<Widget> EntryNamed(const Row (&table)[N], std::string_view name) {
    for (std::size_t row = 0; row < N; ++row) {
        if (table[row].Name != nullptr && name == table[row].Name) {
            return {row};
        }
    }
    throw "no row of the table has this name";
}

// The controls built from a table, each at its row's place.
class BuiltControls {
public:
    BuiltControls() = default;
    BuiltControls(std::vector<QWidget *> controls, QWidget *firstTabStop)
        : m_controls(std::move(controls)), m_firstTabStop(firstTabStop) {}

    std::size_t size() const { return m_controls.size(); }

    QWidget *operator[](std::size_t row) const { return m_controls.at(row); }

    template <typename Widget>
    Widget *operator[](TableEntry<Widget> entry) const {
        QWidget *control = m_controls.at(entry.Row);
        Q_ASSERT(qobject_cast<Widget *>(control) == control);
        return static_cast<Widget *>(control);
    }

    // The control that the stored tab order starts with; nullptr when no
    // control takes the focus or the table stores no tab positions.
    QWidget *FirstTabStop() const { return m_firstTabStop; }

private:
    std::vector<QWidget *> m_controls;
    QWidget *m_firstTabStop = nullptr;
};

// What BuildControls does after a control is laid out, when the window asks
// nothing more.
struct NothingMore {
    template <typename Row>
    void operator()(const Row &, QWidget *) const {}
};

// Builds the controls of `table`, row by row in its order. `make(row)` makes
// the row's control of the row's kind, on the parent it belongs to (naming it
// itself when the row has no `Name`). Each control then takes the row's name
// and its box in pixels and, where the table stores them, the row's font over
// the one it inherits, the row's background together with the colours that go
// with it (FixColours) and the row's tab position: the controls that take the
// focus are chained in the stored tab order. `loaded(row, control)` runs last,
// once per control.
template <typename Row, std::size_t N, typename Make, typename Loaded = NothingMore>
BuiltControls BuildControls(const Row (&table)[N], Make make, Loaded loaded = {}) {
    std::vector<QWidget *> controls;
    controls.reserve(N);
    std::vector<std::pair<int, QWidget *>> tabStops;
    for (const Row &row : table) {
        QWidget *control = make(row);
        if (row.Name != nullptr) {
            control->setObjectName(QString::fromLatin1(row.Name));
        }
        control->setGeometry(row.Box.Pixels());
        if constexpr (requires { row.Font; }) {
            control->setFont(FontFor(row.Font, control->font()));
        }
        if constexpr (requires { row.Background; }) {
            FixColours(control, row.Background);
        }
        if constexpr (requires { row.Tab; }) {
            if (control->focusPolicy() != Qt::NoFocus) {
                tabStops.emplace_back(row.Tab, control);
            }
        }
        loaded(row, control);
        controls.push_back(control);
    }
    QWidget *first = ApplyTabOrder(std::move(tabStops));
    return {std::move(controls), first};
}

}  // namespace velistra
