#pragma once
// The message service of an unattended run (the timed import): nobody is there to click, so the
// messages are collected for the run's result and every question is answered No (or Cancel where
// it is offered), the answer that leaves everything as it is.
#include "core/storage/dialogs.h"

#include <QStringList>

class UnattendedMessages : public Dialogs {
public:
    void inform(const QString&, const QString& text) override { m_messages.append(text); }
    Answer ask(const QString&, const QString& text) override
    {
        m_messages.append(text + u'\r' + QStringLiteral("（自動取込のため「いいえ」としました）"));
        return Answer::No;
    }
    Choice askYesNoCancel(const QString&, const QString& text) override
    {
        m_messages.append(text + u'\r' + QStringLiteral("（自動取込のため「キャンセル」としました）"));
        return Choice::Cancel;
    }
    std::optional<QString> askText(const QString&, const QString&, bool) override { return std::nullopt; }

    // The collected texts, oldest first (lines joined by CR).
    const QStringList& messages() const { return m_messages; }

private:
    QStringList m_messages;
};
