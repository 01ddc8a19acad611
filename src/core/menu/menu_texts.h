#pragma once
// Fixed texts of the menu's help buttons and of its usage examples panel, and the message of a
// switch whose settings file could not be written.
#include <QString>

struct IoResult;

// "説明" of the stock alert panel (title "登録確認").
QString AlertHelpText();
// "説 明" beside the option switches (title "保全履歴確認").
QString SwitchesHelpText();
// The usage examples shown by "運用事例", one paragraph per example.
QString UsageExamplesText();

// A switch or the stop of all clients whose settings file could not be written (title
// SettingNotSavedTitle): the setting stays as the file holds it.
QString SettingNotSavedTitle();
QString SettingNotSavedMessage(const IoResult& io);
