#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>

#include "gui/models/settingsmodel.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kalvor {

class SettingsStore;

// A typed number is cleaned when the user leaves its editor (digits and one separator stay).
void cleanWhenLeft(QLineEdit *editor, const SettingsStore *data);

// Links controls to the fields of the settings model. Switches and combo boxes hand their value
// in as soon as it changes; editors when their edit ends. Whenever the model changes (an edit, a
// move in the seat table, Save, Cancel, the defaults) the controls show it again.
class SettingsBinding : public QObject
{
    Q_OBJECT

public:
    SettingsBinding(SettingsModel *model, QObject *parent);

    void addSwitch(QAbstractButton *control, SettingsField field);
    void addEditor(QLineEdit *control, SettingsField field);
    void addCombo(QComboBox *control, SettingsField field);
    // A read-only view of a field through a setter (a row's text, for instance).
    void addView(SettingsField field, std::function<void(QString)> show);

    void refresh();

    // The first bound editor of the settings row or the count volumes whose text the model
    // refused (what keeps Save from storing), if any.
    QLineEdit *firstRefusedEditor() const;

private:
    SettingsModel *m_model;
    std::vector<std::function<void()>> m_refreshers;
    QList<std::pair<QLineEdit *, SettingsField>> m_editors;
    bool m_refreshing = false;
};

} // namespace kalvor
