#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "core/settings/schema.h"
#include "gui/models/livesettings.h"

namespace kalvor {

class SettingsStore;
class Table;

// One value the settings editor shows: a column of the settings row, of the count volumes, or
// of the seat table's current row.
class SettingsField
{
public:
    enum class Part { Settings, CountVolumes, Seat };

    SettingsField(SettingsColumn column) : m_part(Part::Settings), m_column(int(column)) {}
    SettingsField(CountVolumeColumn column) : m_part(Part::CountVolumes), m_column(int(column)) {}
    SettingsField(SeatColumn column) : m_part(Part::Seat), m_column(int(column)) {}

    Part part() const { return m_part; }
    int column() const { return m_column; }
    bool operator==(const SettingsField &other) const = default;

private:
    Part m_part;
    int m_column;
};

inline size_t qHash(const SettingsField &field, size_t seed = 0)
{
    return ::qHash(int(field.part()) * 64 + field.column(), seed);
}

// The settings as the user edits them, over the settings store: the switches, the language, the
// texts of the editors, the count volumes and the seat table. An edit counts as soon as it is
// handed in, before it is saved, so the calculators read their settings here whether or not the
// settings window was ever opened. Save stores the settings row and the count volumes, Cancel
// gives them up; the seat table's rows are stored as they are moved from, and the defaults
// replace them at once.
class SettingsModel : public QObject
{
    Q_OBJECT

public:
    explicit SettingsModel(SettingsStore *store, QObject *parent = nullptr);

    QString decimalSeparator() const;

    bool usePsi() const { return isOn(SettingsColumn::USEPSI); }
    bool useInch() const { return isOn(SettingsColumn::USEINCH); }
    bool useCv() const { return isOn(SettingsColumn::USECV); }
    QString language() const { return text(SettingsColumn::LanguageID); }
    bool isFirstRun() const { return isOn(SettingsColumn::FirstRun); }
    // One bubble and one drop; a volume typed that is no number counts as the one it replaced.
    CountVolumes volumes() const;
    // What the calculators read: the switches, the editors' texts, the volumes.
    LiveSettings live() const;

    // A switch's state, and a change of it.
    bool isOn(SettingsField field) const;
    void setOn(SettingsField field, bool on);
    // The text an editor shows: a number with the decimal separator, as stored, or the text
    // handed in that was refused, until it is corrected or given up.
    QString text(SettingsField field) const;
    // The longest text a field takes (0: any).
    int maxLength(SettingsField field) const;
    bool isNumber(SettingsField field) const;

    enum class Edit { Taken, Unchanged, Refused };
    // A text handed in by an editor. A number field takes a number in the regional notation, or
    // nothing (an empty field); any other text is refused, kept as the field's text and told
    // once with refused().
    Edit setText(SettingsField field, const QString &text);
    // The fields whose text was refused, in the order of their tables and columns.
    QList<SettingsField> refusedFields() const;
    // Gives the refused texts of the settings row and the count volumes up: the fields show
    // their values again. A seat row's stays until it is corrected.
    void discardRefused();

    // The settings window comes up: the file's values, what another copy of the program saved
    // included, unless an edit is already under way; every change from now on is an edit.
    void beginEdit();
    // Whether the values being edited are older than what another copy of the program saved.
    bool isOlderThanFile() const;
    // Stores the settings row and the count volumes. False while a text is refused (nothing
    // is stored) or when the file could not be written (told by the store).
    bool save();
    // Gives the edits up; the file's values again, also those another copy saved meanwhile.
    void cancel();
    // The factory values, the language excepted, into the edit (Save keeps them, Cancel drops
    // them); the seat table's rows are replaced at once, all together.
    void loadDefaults();
    // The language picked at the first run, stored with the first-run flag cleared.
    bool storeLanguageChoice(const QString &code);

    // The seat table: its rows in the current order, the current row, and moves.
    enum class SeatStep { First, Prior, Next, Last, Insert, Edit, Post, Cancel, Reload };
    int seatCount() const;
    int seatIndex() const;
    int seatColumnCount() const;
    QString seatText(int row, int column) const;
    void moveToSeat(int row);
    void stepSeat(SeatStep step);
    // Deletes the current seat row; a failure is told by the store, as every write's.
    void removeSeat();

signals:
    // A value of the settings row or the count volumes changed (an edit, Save, Cancel, a read).
    void changed();
    // The seat rows or the current seat row changed.
    void seatChanged();
    // A text is no number: the field keeps its value. Told once for each text.
    void refused(const SettingsField &field, const QString &text);
    // The defaults were loaded: the calculators' factor presets go back too.
    void defaultsLoaded();

private:
    Table *tableOf(SettingsField field) const;
    bool beginWrite(Table *table);
    void changedIn(SettingsField field);

    SettingsStore *m_store;
    QHash<SettingsField, QString> m_refused;
};

} // namespace kalvor
